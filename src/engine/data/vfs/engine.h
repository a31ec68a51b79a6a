// Engine: the resource hub of the loaded content. It owns the real and
// virtual file systems of the installation, the effective INI files, the
// caches of decoded resources (each format registers its own), the mounted
// theater and the content epoch that match preparation checks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/vfs/game_profile.h"
#include "engine/data/vfs/lazy_resource_collection.h"
#include "engine/data/vfs/real_file_system.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun {

// The effective INI of a name (includes and variants resolved), or nullopt.
using IniSourceLoader =
    std::function<std::optional<IniFile>(std::string_view name, const VirtualFileSystem& vfs)>;

struct EngineSettings {
  std::shared_ptr<const MixPublicKey> mixPublicKey = MixPublicKey::standard();
  std::string musicFolder = "music";
  std::string tauntFolder = "Taunts";
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The installation's folder becomes the real file system's root.
  void initRfs(std::shared_ptr<const GameDirectory> root);
  RealFileSystem* rfs() { return rfs_.get(); }
  // A fresh VFS for `profile` over the real file system (if any); caches are
  // bound to it and emptied.
  void initVfs(const GameProfile& profile);
  VirtualFileSystem& vfs();
  const VirtualFileSystem& vfs() const;
  bool hasVfs() const { return vfs_ != nullptr; }

  const GameProfile& profile() const { return *profile_; }
  GameEdition edition() const { return edition_; }
  // Only Red Alert 2 and Yuri's Revenge are supported; changing the edition
  // starts a new content epoch.
  void setActiveEngine(GameEdition edition);
  void setActiveMod(std::optional<std::string> modId);
  const std::optional<std::string>& activeMod() const { return mod_; }

  // INI files.
  // Replaces the effective-INI loader (includes resolved) that initVfs sets up.
  void setIniSourceLoader(IniSourceLoader loader) {
    iniSourceLoader_ = std::move(loader);
    customIniSourceLoader_ = true;
  }
  // The effective INI, else the cached one, else an empty file with a warning.
  IniFile getIni(std::string_view name);
  // Throws Error when the VFS does not hold it.
  IniFile getRequiredIni(std::string_view name);
  LazyResourceCollection<IniFile>& iniCache() { return iniCache_; }
  std::string getFileNameVariant(std::string_view name) const;
  std::string getEngineBaseFileName(std::string_view name) const;
  IniFile getUiIni();
  // The edition's base of an INI (sound.ini, eva.ini, theme.ini) merged with
  // the profile's variant when they differ.
  IniFile getEditionIni(std::string_view baseName);
  IniFile getSoundIni() { return getEditionIni("sound.ini"); }

  // Decoder caches register here so unmounting and destroy reach them.
  void registerCache(ResourceCache* cache);
  void unregisterCache(ResourceCache* cache);

  // The engine's own storage folders (music, taunts) when present.
  std::shared_ptr<const GameDirectory> musicDirectory() const { return musicDirectory_; }
  std::shared_ptr<const GameDirectory> tauntDirectory() const { return tauntDirectory_; }

  // Theaters: their archives are mounted in the order given.
  void loadTheater(const std::vector<std::string>& archives);
  void unloadTheater();

  // Side (sidebar) archives: mounted ones are recorded, and unloading drops
  // every decoding read from them before unmounting them.
  void markSideMixDataLoaded(std::string archive);
  void unloadSideMixData(const std::vector<std::string>& extraNames = {});

  uint64_t getContentGeneration() const { return vfs_ ? vfs_->getContentGeneration() : 0; }

  // Mounts the deferred archives and loads the rules once per content epoch;
  // fails when the content changed meanwhile. `loadRules` does the loading.
  void prepareMatchContent(const std::function<void(Engine&)>& loadRules);

  // Forgets the file systems, theater and epoch, and empties every cache.
  void destroy();

 private:
  struct Epoch {
    const VirtualFileSystem* vfs = nullptr;
    const GameProfile* profile = nullptr;
    GameEdition edition = GameEdition::RedAlert2;
    std::optional<std::string> mod;
    bool operator==(const Epoch&) const = default;
  };
  Epoch currentEpoch() const { return {vfs_.get(), profile_, edition_, mod_}; }
  void clearCaches();
  // Unmounts the archive after dropping every decoding that came out of it.
  void unmountWithDecodings(const std::string& archive);
  std::shared_ptr<const GameDirectory> storageFolder(const std::string& name, bool warnIfMissing) const;

  EngineSettings settings_;
  std::shared_ptr<RealFileSystem> rfs_;
  std::shared_ptr<const GameDirectory> root_;
  std::unique_ptr<VirtualFileSystem> vfs_;
  const GameProfile* profile_;
  GameEdition edition_ = GameEdition::RedAlert2;
  std::optional<std::string> mod_;
  IniSourceLoader iniSourceLoader_;
  bool customIniSourceLoader_ = false;
  LazyResourceCollection<IniFile> iniCache_;
  std::vector<ResourceCache*> caches_;
  std::shared_ptr<const GameDirectory> musicDirectory_;
  std::shared_ptr<const GameDirectory> tauntDirectory_;
  std::vector<std::string> theaterArchives_;
  std::vector<std::string> sideArchives_;
  std::optional<Epoch> preparedEpoch_;
  uint64_t preparedGeneration_ = 0;
};

}  // namespace veldrun
