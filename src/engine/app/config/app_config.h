// AppConfig: the application's configuration, read once at start-up from the
// [General] section of the embedded "config.ini".
#pragma once

#include <optional>
#include <string>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/strings/game_strings_loader.h"

namespace veldrun::app {

struct AppConfig {
  // False when no configuration could be read: the viewport then falls back
  // to 1024 x 768 instead of the 800 x 600 minimum.
  bool loaded = false;

  std::string csfFile = "ra2/general.csf";
  std::string engine = "ra2";
  std::string defaultLanguage = "en-US";
  int viewportWidth = 0;
  int viewportHeight = 0;
  std::optional<std::string> gameresBaseUrl;
  std::optional<std::string> gameResArchiveUrl;
  std::optional<std::string> gameResHttpBaseUrl;
  std::optional<std::string> mapsBaseUrl;
  std::optional<std::string> modsBaseUrl;
  std::string serversUrl = "servers.ini";
  bool dev = false;
  bool quickMatchEnabled = false;
  bool botsEnabled = false;
  bool unrankedQueueEnabled = true;
  bool debugGameState = false;
  // Off, or the log channel named ("" for all).
  std::optional<std::string> debugLogging;
  std::optional<std::string> discordUrl;
  std::optional<std::string> patchNotesUrl;
  std::optional<std::string> ladderRulesUrl;
  std::optional<std::string> modSdkUrl;
  std::optional<std::string> breakingNewsUrl;
  std::optional<std::string> oldClientsBaseUrl;

  // Throws Error "Missing [General] section in application config".
  static AppConfig fromIni(const IniFile& ini);

  ApplicationStringSettings stringSettings() const { return {csfFile, defaultLanguage}; }
};

inline constexpr const char* kAppConfigFile = "config.ini";

// "config.ini" from the application's resources; a missing or broken file is
// logged and leaves the minimal defaults (`loaded` false).
AppConfig loadAppConfig(const ResourceFetcher& fetch);

}  // namespace veldrun::app
