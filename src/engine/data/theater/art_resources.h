// ArtResources: the decoded-art and sound caches of the Engine hub (images,
// voxels, voxel animations, palettes, tiles, sounds), the theaters built on
// them and the voxel mesh pool. The caches register with the Engine, so
// unmounting archives and switching content reach them.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/formats/hva/hva_file.h"
#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/shp/shp_file.h"
#include "engine/data/formats/tmp/tmp_file.h"
#include "engine/data/formats/vxl/vxl_file.h"
#include "engine/data/formats/vxl/vxl_geometry_pool.h"
#include "engine/data/theater/image_finder.h"
#include "engine/data/theater/theater_manager.h"
#include "engine/data/vfs/engine.h"

namespace veldrun {

class ArtResources final : private TheaterResources {
 public:
  // `meshStore` (the storage's "cache" folder) may be null: meshes then stay in memory.
  explicit ArtResources(Engine& engine, MeshCacheStore* meshStore = nullptr);
  ~ArtResources() override;
  ArtResources(const ArtResources&) = delete;
  ArtResources& operator=(const ArtResources&) = delete;

  LazyResourceCollection<ShpFile>& getImages() { return images_; }
  LazyResourceCollection<VxlFile>& getVoxels() { return voxels_; }
  LazyResourceCollection<HvaFile>& getVoxelAnims() { return voxelAnims_; }
  LazyResourceCollection<Palette>& getPalettes() { return palettes_; }
  LazyResourceCollection<TmpFile>& getTileData() { return tileData_; }
  // Sounds are decoded (IMA ADPCM to PCM) when first asked for, and kept.
  LazyResourceCollection<WavFile>& getSounds() { return sounds_; }
  VxlGeometryPool& geometryPool() { return geometry_; }

  // What theater loading checks: set by the start-up and rules loading.
  void setRulesAndArtLoaded(bool loaded) { rulesAndArtLoaded_ = loaded; }
  void setGameResSource(bool present) { hasGameResSource_ = present; }

  Theater& loadTheater(TheaterType type) { return theaters_.loadTheater(type); }
  void unloadTheater(TheaterType type) { theaters_.unloadTheater(type); }
  std::optional<TheaterType> getLastTheaterType() const { return theaters_.getLastTheaterType(); }
  bool supportsTheater(TheaterType type) const { return theaters_.supportsTheater(type); }
  // SHP lookups in the active theater; throws TheaterError when none is loaded.
  ImageFinder imageFinder();

 private:
  // Every cache, registered with the Engine for as long as this lives.
  std::array<ResourceCache*, 6> caches();

  // TheaterResources
  bool rulesAndArtLoaded() const override { return rulesAndArtLoaded_; }
  bool hasGameResSource() const override { return hasGameResSource_; }
  EngineType engineType() const override;
  void mountTheaterArchives(const std::vector<std::string>& names) override { engine_.loadTheater(names); }
  void unmountTheaterArchives() override { engine_.unloadTheater(); }
  IniFile readIni(const std::string& name) override { return engine_.getIni(name); }
  std::shared_ptr<const Palette> palette(const std::string& name) override;
  TmpSource& tileFiles() override { return tileSource_; }

  // A cache seen as a source of files by name: presence tests never warn.
  template <class T, class Source>
  class CacheSource final : public Source {
   public:
    explicit CacheSource(LazyResourceCollection<T>& cache) : cache_(cache) {}
    bool has(const std::string& name) override { return cache_.has(name); }
    std::shared_ptr<const T> get(const std::string& name) override {
      return cache_.has(name) ? cache_.get(name) : nullptr;
    }

   private:
    LazyResourceCollection<T>& cache_;
  };

  Engine& engine_;
  LazyResourceCollection<ShpFile> images_;
  LazyResourceCollection<VxlFile> voxels_;
  LazyResourceCollection<HvaFile> voxelAnims_;
  LazyResourceCollection<Palette> palettes_;
  LazyResourceCollection<TmpFile> tileData_;
  LazyResourceCollection<WavFile> sounds_;
  VxlGeometryPool geometry_;
  TheaterManager theaters_;
  CacheSource<TmpFile, TmpSource> tileSource_{tileData_};
  CacheSource<ShpFile, ImageSource> imageSource_{images_};
  bool rulesAndArtLoaded_ = false;
  bool hasGameResSource_ = false;
};

}  // namespace veldrun
