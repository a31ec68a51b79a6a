/*
 * Reads the application's settings from the [General] section of its INI file. loadAppConfig
 * fetches the bytes, parses them and hands the result to AppConfig::fromIni, which starts from the
 * struct's defaults and overwrites them key by key. Failures end in loadAppConfig, which logs them
 * and returns an untouched default configuration, so start-up can continue without the file.
 */
#include "engine/app/config/app_config.h"

#include "common/error.h"
#include "common/log.h"
#include "common/text.h"

namespace veldrun::app {

namespace {

constexpr std::string_view kComponent = "Application";

// An address or path; empty means none.
std::optional<std::string> optionalText(const IniSection& general, std::string_view key) {
  // Trimming first makes a value of only spaces count as none.
  std::string value(text::trim(general.getString(key)));
  if (value.empty()) return std::nullopt;
  return value;
}

// Three outcomes: no value for off, an empty string for all channels, otherwise a channel name.
// The caller must therefore test whether the optional is set, not whether its text is empty.
std::optional<std::string> debugLoggingOf(const IniSection& general) {
  if (!general.has("debugLogging")) return std::nullopt;
  const std::string value(text::trim(general.getString("debugLogging")));
  // Only the comparisons use the lower-case copy; a channel name is returned with its case kept.
  const std::string lower = text::toLowerAscii(value);
  if (lower.empty() || lower == "false" || lower == "0" || lower == "no" || lower == "off")
    return std::nullopt;
  if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return std::string();
  return value;
}

}  // namespace

AppConfig AppConfig::fromIni(const IniFile& ini) {
  const IniSection* general = ini.getSection("General");
  if (!general) throw Error("Missing [General] section in application config");
  AppConfig config;
  // Set as soon as the section is found, and it stays true even if every key is absent.
  config.loaded = true;
  // Read as a list of which only the first entry counts; an empty list keeps the default path.
  const IniList csf = general->getArray("csfFile");
  if (!csf.empty()) config.csfFile = csf.front();
  // Passing the field's current value as the fallback keeps the default in one place, the struct.
  config.engine = general->getString("engine", config.engine);
  config.defaultLanguage = general->getString("defaultLanguage", config.defaultLanguage);
  config.viewportWidth = static_cast<int>(general->getNumber("viewport.width"));
  config.viewportHeight = static_cast<int>(general->getNumber("viewport.height"));
  config.gameresBaseUrl = optionalText(*general, "gameresBaseUrl");
  config.gameResArchiveUrl = optionalText(*general, "gameResArchiveUrl");
  config.gameResHttpBaseUrl = optionalText(*general, "gameResHttpBaseUrl");
  config.mapsBaseUrl = optionalText(*general, "mapsBaseUrl");
  config.modsBaseUrl = optionalText(*general, "modsBaseUrl");
  config.serversUrl = general->getString("serversUrl", config.serversUrl);
  config.dev = general->getBool("dev");
  config.quickMatchEnabled = general->getBool("quickMatchEnabled");
  config.botsEnabled = general->getBool("botsEnabled");
  // The one switch here that is on unless the file turns it off.
  config.unrankedQueueEnabled = general->getBool("unrankedQueueEnabled", true);
  config.debugGameState = general->getBool("debugGameState");
  config.debugLogging = debugLoggingOf(*general);
  config.discordUrl = optionalText(*general, "discordUrl");
  config.patchNotesUrl = optionalText(*general, "patchNotesUrl");
  config.ladderRulesUrl = optionalText(*general, "ladderRulesUrl");
  config.modSdkUrl = optionalText(*general, "modSdkUrl");
  config.breakingNewsUrl = optionalText(*general, "breakingNewsUrl");
  config.oldClientsBaseUrl = optionalText(*general, "oldClientsBaseUrl");
  return config;
}

AppConfig loadAppConfig(const ResourceFetcher& fetch) {
  // Covers the fetch, the parsing and fromIni together, so a failure in any of them takes the same
  // way out.
  try {
    // An absent file comes back as an empty optional, not an exception; the throw below sends it
    // to the same handler.
    std::optional<std::vector<uint8_t>> bytes = fetch(kAppConfigFile);
    if (!bytes)
      throw Error(std::string("Failed to fetch ") + kAppConfigFile + ": not among the program's files");
    return AppConfig::fromIni(
        IniFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
  } catch (const std::exception& e) {
    log::error(kComponent, "Failed to parse config: {}", e.what());
    log::warn(kComponent,
              "Failed to load application configuration (config.ini). Using minimal defaults. Some features "
              "may not work.");
    // A fresh object, so no half-read settings get out and `loaded` is false.
    return AppConfig{};
  }
}

}  // namespace veldrun::app
