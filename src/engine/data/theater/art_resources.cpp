/*
 * Connects each kind of game file to a cache with its own decoder and ties those caches to the
 * Engine for the object's lifetime. The theater manager gets this object as its source of
 * palettes, tiles and archive mounting, and imageFinder combines the image cache with the active
 * theater's settings.
 */
#include "engine/data/theater/art_resources.h"

namespace veldrun {

namespace {

template <class T>
std::shared_ptr<const T> decodeWith(T (*decode)(const VirtualFile&), VirtualFile& file) {
  return std::make_shared<const T>(decode(file));
}

std::shared_ptr<const WavFile> decodeSound(VirtualFile& file) {
  auto wav = std::make_shared<WavFile>(file);
  wav->getData();  // IMA ADPCM becomes PCM here, once
  return wav;
}

}  // namespace

ArtResources::ArtResources(Engine& engine, MeshCacheStore* meshStore)
    : engine_(engine),
      images_([](VirtualFile& f) { return decodeWith(&ShpFile::fromVirtualFile, f); }),
      voxels_([](VirtualFile& f) { return decodeWith(&VxlFile::fromVirtualFile, f); }),
      voxelAnims_([](VirtualFile& f) { return decodeWith(&HvaFile::fromVirtualFile, f); }),
      palettes_([](VirtualFile& f) { return decodeWith(&Palette::fromFile, f); }),
      tileData_([](VirtualFile& f) { return decodeWith(&TmpFile::fromVirtualFile, f); }),
      sounds_(decodeSound),
      geometry_(meshStore, engine.activeMod().value_or("")),
      theaters_(*this) {
  // The Engine receives the addresses of members, so the destructor must withdraw the same set,
  // and the Engine must outlive this object.
  for (ResourceCache* cache : caches()) engine_.registerCache(cache);
}

ArtResources::~ArtResources() {
  for (ResourceCache* cache : caches()) engine_.unregisterCache(cache);
}

// Both constructor and destructor walk this list; a new cache has to be added here to be
// registered.
std::array<ResourceCache*, 6> ArtResources::caches() {
  return {&images_, &voxels_, &voxelAnims_, &palettes_, &tileData_, &sounds_};
}

EngineType ArtResources::engineType() const {
  return engine_.edition() == GameEdition::YurisRevenge ? EngineType::YurisRevenge : EngineType::RedAlert2;
}

std::shared_ptr<const Palette> ArtResources::palette(const std::string& name) {
  return palettes_.has(name) ? palettes_.get(name) : nullptr;
}

ImageFinder ArtResources::imageFinder() {
  const std::optional<TheaterType> active = theaters_.getLastTheaterType();
  // A theater must have been loaded first, since its settings shape the file names.
  if (!active) throw TheaterError("No theater is loaded");
  return ImageFinder(imageSource_, theaters_.loadedTheater(*active).settings);
}

}  // namespace veldrun
