// GameResImporter: fills engine storage from the user's game installation,
// picked as a folder, as an archive file or as a staged content source. MIX
// archives are stored under lower-cased names, theme archives become MP3
// music, and the menu video and splash image are taken out on the way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/vfs/game_profile.h"
#include "engine/storage/content_source.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun {

// A progress report: a string key of the interface ("ts:import_importing")
// or a plain text, with the detail it names.
struct ImportStatus {
  std::string key;
  std::string detail;
};
using ImportReporter = std::function<void(const ImportStatus&)>;

// "ra2ts_l.bik", or "ra2ts_l_yr.bik" for Yuri's Revenge.
std::string menuVideoNameFor(GameEdition edition);

struct GameResImportSettings {
  std::string menuVideoName = "ra2ts_l.bik";
  std::string splashImageName = "glsl.png";
  std::string musicFolder = "music";
  std::string tauntFolder = "Taunts";
  std::string cacheFolder = "cache";
  std::shared_ptr<const MixPublicKey> mixPublicKey = MixPublicKey::standard();
  std::function<std::vector<uint8_t>(std::span<const uint8_t> wav)> convertTheme;  // default: MP3 via FFmpeg
  // Draws glsl.shp with gls.pal as a PNG (default: the splash drawing).
  std::function<std::vector<uint8_t>(const VirtualFile& shp, const VirtualFile& pal)> renderSplash;
};

class GameResImporter {
 public:
  GameResImporter(RealFileSystemDir storage, GameResImportSettings settings = {},
                  ImportReporter reporter = {});

  // Each throws one of the storage error kinds; what was stored before a
  // failure stays, and importing again repairs it.
  void importFolder(const std::filesystem::path& folder);
  void importArchive(const std::filesystem::path& archive);
  void importSource(const ContentSource& source);

  // Theme archives: a name beginning with "theme", with no further dot, ending in ".mix".
  static bool isThemeArchive(std::string_view name);

 private:
  void importFromDirectory(const RealFileSystemDir& source);
  void importMix(const std::string& name, const VirtualFile& file);
  void importThemeMusic(const std::string& name, const MixFile& theme);
  void storeMenuVideo(const MixFile& archive);
  void storeSplashImage(const MixFile& ra2);
  std::vector<IniFile> themeLists() const;
  void copyTaunts(const RealFileSystemDir& source);
  void copyProfileFiles(const RealFileSystemDir& source);
  void report(std::string key, std::string detail = {}) const;
  RealFileSystemDir temporaryFolder(std::string_view prefix);

  RealFileSystemDir storage_;
  GameResImportSettings settings_;
  ImportReporter reporter_;
  std::vector<std::pair<std::string, std::shared_ptr<const MixFile>>> stored_;  // MIX files stored this run
};

}  // namespace veldrun
