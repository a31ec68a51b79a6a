/*
 * Ties the file systems, the INI lookup and the registered decoder caches into one life cycle.
 * initRfs comes first when loose files are wanted, because initVfs hands the real file system to
 * the new virtual one. initVfs then empties the caches and points them at that file system, and
 * archives can be mounted and unmounted on top. The caches hold a plain pointer to the file
 * system, so each replacement or teardown has to rebind them. prepareMatchContent remembers the
 * content state it prepared and skips the work while that state is unchanged.
 */
#include "engine/data/vfs/engine.h"

#include <algorithm>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/audio/audio_bag_file.h"
#include "engine/data/formats/ini/ini_source_loader.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

namespace {

std::shared_ptr<const IniFile> decodeIni(VirtualFile& file) {
  return std::make_shared<const IniFile>(IniFile::fromVirtualFile(file));
}

}  // namespace

// The ra2 profile is a starting value that keeps profile_ from ever being null. The INI cache
// registers like any decoder cache, so clearing and unmounting reach it too.
Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)), profile_(&gameProfile("ra2")), iniCache_(decodeIni) {
  registerCache(&iniCache_);
}

void Engine::initRfs(std::shared_ptr<const GameDirectory> root) {
  rfs_ = std::make_shared<RealFileSystem>();
  // The root is shared: root_ serves storageFolder, the other reference goes to the real file
  // system.
  root_ = root;
  rfs_->addRootDirectoryHandle(std::move(root));
}

std::shared_ptr<const GameDirectory> Engine::storageFolder(const std::string& name,
                                                           bool warnIfMissing) const {
  std::shared_ptr<const GameDirectory> folder = root_ ? root_->subdirectory(name) : nullptr;
  // The text can name the music folder because only that lookup in initVfs asks for a warning.
  if (!folder && warnIfMissing) log::warn("Engine", "Music directory not found in RFS");
  return folder;
}

void Engine::initVfs(const GameProfile& profile) {
  profile_ = &profile;
  // Overrides any earlier setActiveEngine call, so a differing edition must be set after initVfs.
  edition_ = profile.edition;
  vfs_ = std::make_unique<VirtualFileSystem>(rfs_, settings_.mixPublicKey);
  vfs_->setAudioBagFactory(makeAudioBagArchive);
  // A fresh loader per file system, so no include graph outlives its VFS.
  if (!customIniSourceLoader_) iniSourceLoader_ = makeEngineIniSourceLoader();
  clearCaches();
  // Replacing vfs_ above destroyed the previous file system, so a cache left unbound would keep a
  // dangling pointer.
  for (ResourceCache* cache : caches_) cache->bind(vfs_.get());
  musicDirectory_ = storageFolder(settings_.musicFolder, rfs_ != nullptr);
  tauntDirectory_ = storageFolder(settings_.tauntFolder, false);
  theaterArchives_.clear();
  sideArchives_.clear();
  // An epoch compares file systems by address, and a later one may reuse an old address, so the
  // record is dropped explicitly.
  preparedEpoch_.reset();
}

VirtualFileSystem& Engine::vfs() {
  if (!vfs_) throw Error("The virtual file system is not initialised");
  return *vfs_;
}

const VirtualFileSystem& Engine::vfs() const {
  if (!vfs_) throw Error("The virtual file system is not initialised");
  return *vfs_;
}

void Engine::setActiveEngine(GameEdition edition) {
  if (edition != GameEdition::RedAlert2 && edition != GameEdition::YurisRevenge) {
    throw Error("Unsupported engine type " + std::to_string(static_cast<int>(edition)));
  }
  edition_ = edition;
}

void Engine::setActiveMod(std::optional<std::string> modId) {
  mod_ = std::move(modId);
}

// Returns a copy in each case, so a caller may merge into the result without altering the cached
// file.
IniFile Engine::getIni(std::string_view name) {
  if (vfs_ && iniSourceLoader_) {
    if (std::optional<IniFile> effective = iniSourceLoader_(name, *vfs_)) return std::move(*effective);
  }
  if (iniCache_.has(name)) {
    if (std::shared_ptr<const IniFile> cached = iniCache_.get(name)) return *cached;
  }
  log::warn("Engine", "INI file {} not found, returning empty INI file", quotedName(name));
  return IniFile();
}

IniFile Engine::getRequiredIni(std::string_view name) {
  // Only the mounted file system counts here; an INI present in the cache alone is still reported
  // as missing.
  if (!vfs_ || !vfs_->fileExists(name)) {
    throw Error("Required INI file " + quotedName(name) +
                " is not available in the mounted resource layers.");
  }
  return getIni(name);
}

std::string Engine::getFileNameVariant(std::string_view name) const {
  return resolveCanonicalFile(*profile_, name, [this](std::string_view candidate) {
    return (vfs_ && vfs_->fileExists(candidate)) || iniCache_.has(candidate);
  });
}

std::string Engine::getEngineBaseFileName(std::string_view name) const {
  // Uses edition_, while getFileNameVariant goes by the profile's own edition; the two can differ
  // after setActiveEngine.
  return engineBaseFileName(edition_, name);
}

IniFile Engine::getUiIni() {
  return getIni(getFileNameVariant("ui.ini"));
}

IniFile Engine::getEditionIni(std::string_view baseName) {
  std::string base = getEngineBaseFileName(baseName);
  std::string variant = getFileNameVariant(baseName);
  IniFile ini = getIni(base);
  // With the mental-omega profile, sound.ini has the base soundmd.ini and, if present, the variant
  // soundmo.ini, which is merged in. With yr both are soundmd.ini and no merge is needed. Case is
  // ignored because the variant comes back lower-cased and the base does not.
  if (!text::equalsIgnoreCase(base, variant)) ini.mergeWith(getIni(variant));
  return ini;
}

void Engine::registerCache(ResourceCache* cache) {
  if (std::find(caches_.begin(), caches_.end(), cache) == caches_.end()) caches_.push_back(cache);
  // A cache registered after initVfs would otherwise stay unbound until the next one.
  if (vfs_) cache->bind(vfs_.get());
}

void Engine::unregisterCache(ResourceCache* cache) {
  // The list does not own its caches, so a cache must be unregistered before it is destroyed.
  std::erase(caches_, cache);
}

void Engine::clearCaches() {
  for (ResourceCache* cache : caches_) cache->clearAll();
}

void Engine::loadTheater(const std::vector<std::string>& archives) {
  unloadTheater();
  for (const std::string& archive : archives) {
    // Only archives that addMixFile accepted are recorded, and unloadTheater touches no others.
    if (vfs().addMixFile(archive)) theaterArchives_.push_back(archive);
  }
}

void Engine::unmountWithDecodings(const std::string& archive) {
  for (ResourceCache* cache : caches_) cache->clearFromArchive(archive);
  if (vfs_) vfs_->removeArchive(archive);
}

void Engine::unloadTheater() {
  for (const std::string& archive : theaterArchives_) unmountWithDecodings(archive);
  theaterArchives_.clear();
}

void Engine::markSideMixDataLoaded(std::string archive) {
  if (std::none_of(sideArchives_.begin(), sideArchives_.end(),
                   [&](const std::string& known) { return text::equalsIgnoreCase(known, archive); })) {
    sideArchives_.push_back(std::move(archive));
  }
}

void Engine::unloadSideMixData(const std::vector<std::string>& extraNames) {
  std::vector<std::string> archives = {"sidec01.mix",   "sidec02.mix",   "sidec01md.mix",
                                       "sidec02md.mix", "sidec01bw.mix", "sidec02bw.mix"};
  archives.insert(archives.end(), sideArchives_.begin(), sideArchives_.end());
  archives.insert(archives.end(), extraNames.begin(), extraNames.end());
  // The list can repeat a name, as when a recorded sidec01.mix joins the fixed one, and can hold
  // names that were never mounted.
  for (const std::string& archive : archives) unmountWithDecodings(archive);
  for (ResourceCache* cache : caches_) {
    cache->clear("radary.shp");
    cache->clear("radary.pal");
  }
  sideArchives_.clear();
}

void Engine::prepareMatchContent(const std::function<void(Engine&)>& loadRules) {
  // Both parts must match: the epoch covers file system, profile, edition and mod, the generation
  // covers the mounted content.
  if (preparedEpoch_ && *preparedEpoch_ == currentEpoch() && preparedGeneration_ == getContentGeneration())
    return;
  const Epoch epoch = currentEpoch();
  // Run after each step, because loadRules receives the engine and could switch the profile or mod
  // while loading.
  auto requireSameEpoch = [&] {
    if (currentEpoch() != epoch)
      throw Error("Match content changed during preparation; retry with the active profile");
  };
  vfs().loadDeferredExtraMixFiles(*profile_);
  requireSameEpoch();
  loadRules(*this);
  requireSameEpoch();
  preparedEpoch_ = epoch;
  // Read after loading, since mounting the deferred archives may itself change the generation.
  preparedGeneration_ = getContentGeneration();
}

void Engine::destroy() {
  clearCaches();
  // Must come before vfs_ is reset, so that no cache points at a destroyed file system. Profile,
  // edition and mod survive, and initRfs and initVfs can start again.
  for (ResourceCache* cache : caches_) cache->bind(nullptr);
  theaterArchives_.clear();
  sideArchives_.clear();
  preparedEpoch_.reset();
  vfs_.reset();
  rfs_.reset();
  root_.reset();
  musicDirectory_.reset();
  tauntDirectory_.reset();
}

}  // namespace veldrun
