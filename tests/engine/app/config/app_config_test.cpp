// The configuration: the shipped file's [General] values, the defaults of
// absent keys, and the minimal defaults when no configuration can be read.
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/log.h"
#include "engine/app/config/app_config.h"

namespace veldrun::app {
namespace {

// Stands in for the resource source: it answers only for the configuration's own path, and an
// empty optional plays the part of a file that isn't there. The lambda holds its own copy of the
// text, so the fetcher can outlive the argument.
ResourceFetcher fetcherOf(std::optional<std::string> configText) {
  return [configText](std::string_view path) -> std::optional<std::vector<uint8_t>> {
    if (path != kAppConfigFile || !configText) return std::nullopt;
    return std::vector<uint8_t>(configText->begin(), configText->end());
  };
}

// Reads the embedded file itself, not a text written here, so changing a shipped value means
// changing its expectation too.
TEST(AppConfig, ShipsTheGeneralValues) {
  const AppConfig config = loadAppConfig(embeddedResourceFetcher());
  EXPECT_TRUE(config.loaded);
  EXPECT_EQ(config.csfFile, "generalmd.csf");
  EXPECT_EQ(config.engine, "ra2");
  EXPECT_EQ(config.defaultLanguage, "en-US");
  EXPECT_EQ(config.viewportWidth, 1024);
  EXPECT_EQ(config.viewportHeight, 768);
  EXPECT_EQ(config.gameresBaseUrl, "/cdn/game-res/v2/");
  EXPECT_EQ(config.gameResArchiveUrl, std::nullopt);
  EXPECT_EQ(config.gameResHttpBaseUrl, std::nullopt);
  EXPECT_EQ(config.mapsBaseUrl, "/cdn/maps/");
  EXPECT_EQ(config.modsBaseUrl, "/cdn/mods/");
  EXPECT_EQ(config.serversUrl, "servers.ini");
  EXPECT_TRUE(config.quickMatchEnabled);
  EXPECT_TRUE(config.botsEnabled);
  EXPECT_TRUE(config.unrankedQueueEnabled);
  EXPECT_FALSE(config.dev);
  EXPECT_FALSE(config.debugGameState);
  EXPECT_EQ(config.debugLogging, "wol");
}

TEST(AppConfig, AbsentKeysTakeTheirDefaults) {
  // Only csfFile is given, so the other values checked here are defaults. The two switches differ:
  // bots are off unless enabled, the unranked queue is on unless disabled.
  const AppConfig config = AppConfig::fromIni(IniFile("[General]\ncsfFile=a.csf,b.csf\n"));
  EXPECT_EQ(config.csfFile, "a.csf");  // the first of a list
  EXPECT_EQ(config.viewportWidth, 0);
  EXPECT_EQ(config.gameresBaseUrl, std::nullopt);
  EXPECT_FALSE(config.botsEnabled);
  EXPECT_TRUE(config.unrankedQueueEnabled);
  EXPECT_EQ(config.debugLogging, std::nullopt);
  // EXPECT_THROW checks only the type, so the inner catch compares the message and then rethrows.
  // Without the rethrow the outer check would see no exception and fail.
  EXPECT_THROW(
      {
        try {
          AppConfig::fromIni(IniFile("[Other]\nengine=yr\n"));
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(), "Missing [General] section in application config");
          throw;
        }
      },
      Error);
}

// The optional carries three states: no value means off, an empty string means all channels, and
// other text is taken as a channel name. So "no" gives nullopt, "yes" gives "" and "net" stays
// "net".
TEST(AppConfig, DebugLoggingIsOffAllOrAChannel) {
  struct Case {
    const char* value;
    std::optional<std::string> expected;
  };
  for (const Case& c : {Case{"no", std::nullopt}, Case{"OFF", std::nullopt}, Case{"0", std::nullopt},
                        Case{"false", std::nullopt}, Case{"yes", ""}, Case{"true", ""}, Case{"net", "net"}}) {
    const AppConfig config = AppConfig::fromIni(IniFile(std::string("[General]\ndebugLogging=") + c.value));
    EXPECT_EQ(config.debugLogging, c.expected) << c.value;
  }
}

TEST(AppConfig, WithoutAReadableFileTheStartGoesOnWithMinimalDefaults) {
  // Two ways to fail: no file at all, and a text whose key stands before any section header,
  // followed by control bytes. Both must end in the same defaults.
  for (const std::optional<std::string>& text :
       {std::optional<std::string>(), std::optional<std::string>("engine=yr\n\x01\x02 garbage")}) {
    // Created before the load so that it catches the load's messages, and anew in each round so
    // that the first round's messages can't satisfy the second's checks.
    LogCapture log;
    const AppConfig config = loadAppConfig(fetcherOf(text));
    EXPECT_FALSE(config.loaded);
    // Differs from the shipped "generalmd.csf", which shows that the value comes from the
    // fallback.
    EXPECT_EQ(config.csfFile, "ra2/general.csf");
    EXPECT_EQ(config.engine, "ra2");
    EXPECT_TRUE(log.contains("[Application] Failed to parse config:"));
    EXPECT_TRUE(
        log.contains("Failed to load application configuration (config.ini). Using minimal defaults."));
  }
}

}  // namespace
}  // namespace veldrun::app
