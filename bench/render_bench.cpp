// The map renderer's costs on the demo content, drawn offscreen on whatever
// GL the machine offers (Mesa's software renderer here):
// - a full 1280 × 720 frame of the 8-player demo map: the frame's CPU time on
//   the drawing thread (manual time: thread CPU time of update and draw, the
//   driver's submission included), with the frame's draw calls and the
//   terrain's among them as counters;
// - building the map renderable of a 200 × 200 map: cells, pictures, atlas,
//   quads and decorations, then the first draw that uploads them.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>

#include "common/worker_pool.h"
#include "engine/app/startup/content_start.h"
#include "engine/data/formats/map/map_grid_layout.h"
#include "engine/data/map_list/map_file_loader.h"
#include "engine/data/map_list/vfs_map_content_source.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/view/map_scene.h"
#include "platform/offscreen_gl_context.h"
#include "shell/startup_housekeeping.h"

namespace {

using namespace veldrun;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The demo content in a data folder of its own, a GL context, and the 8-player map.
struct DemoContent {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "veldrun-render-bench";
  std::unique_ptr<platform::OffscreenGlContext> context = platform::OffscreenGlContext::create();
  std::unique_ptr<render::gl::Device> device = std::make_unique<render::gl::Device>();
  shell::AppData appData{folder.string()};
  std::unique_ptr<shell::AppDataLock> lock;
  std::unique_ptr<app::ContentStart> content;
  std::unique_ptr<MapFile> map;
  rules::MatchContent match;
  std::unique_ptr<ArtResources> art;

  DemoContent() {
    std::filesystem::create_directories(folder);
    lock = std::make_unique<shell::AppDataLock>(shell::runStartupHousekeeping(appData));
    content = app::ContentStart::run(appData, WorkerPool::shared());
    for (const MapManifest& manifest : content->maps().getAll()) {
      if (manifest.maxSlots != 8) continue;
      VfsMapContentSource source(content->engine().vfs(), content->engine().profile());
      map = std::make_unique<MapFile>(MapFileLoader(source).load(manifest.fileName));
    }
    if (!map) throw Error("The demo content has no 8-player map");
    rules::MatchSetup setup;
    setup.map = map.get();
    match = content->rules().prepareMatch(content->source(), setup);
    art = std::make_unique<ArtResources>(content->engine());
  }
};

DemoContent& demo() {
  static DemoContent* shared = new DemoContent();  // lives to the end, with its GL context
  return *shared;
}

// Argument 1: under the shroud the first start reveals (most of the view
// solid black, drawn over the ground); 0: revealed.
void DemoMapFrame1280x720(benchmark::State& state) {
  DemoContent& d = demo();
  render::MapSceneOptions options;
  options.reveal = state.range(0) == 0;
  render::MapScene scene(*d.map, *d.art, *d.match.rules, *d.match.art, options);
  render::gl::RenderTarget target(1280, 720);
  scene.resize(1280, 720);
  render::gl::Device& device = *d.device;
  const glm::dvec2 start = scene.camera().getPan();
  uint64_t frame = 0, drawCalls = 0, groundDrawCalls = 0;
  for (auto _ : state) {
    // Pan a little every frame, as a scrolling player would.
    scene.camera().setPan(start + glm::dvec2(static_cast<double>(frame % 64), 0));
    device.resetStats();
    const double begin = threadSeconds();
    scene.update(1.0 / 60);
    target.bind();
    device.clear({0, 0, 0, 1});
    scene.draw(device);
    const double end = threadSeconds();
    state.SetIterationTime(end - begin);
    drawCalls = device.stats().drawCalls;
    groundDrawCalls = scene.renderable().groundDrawCalls();
    target.readPixels();  // waits for the frame, outside the measured time
    ++frame;
  }
  state.counters["drawCalls"] = static_cast<double>(drawCalls);
  state.counters["terrainDrawCalls"] = static_cast<double>(groundDrawCalls);
}
BENCHMARK(DemoMapFrame1280x720)
    ->ArgName("shroud")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A 200 × 200 map of the demo theater's clear ground (its variants), raised
// in places, with a tree on every seventh cell.
MapContents bigMap(const rules::Rules& rules) {
  MapContents map;
  map.fullSize = map.localSize = {0, 0, 200, 200};
  std::vector<MapTile> tiles;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < map_grid::columnsFor(200); ++x) {
      MapTile tile = map_grid::placeTile(x, y, 200);
      tile.z = (tile.rx / 23 + tile.ry / 17) % 3;
      tiles.push_back(tile);
      if ((tile.rx * 31 + tile.ry * 17) % 7 == 0)
        map.terrains.push_back({MapObjectType::Terrain,
                                rules.terrainTypes.names()[tiles.size() % rules.terrainTypes.size()], tile.rx,
                                tile.ry});
    }
  }
  map.tiles = MapTileGrid(map_grid::columnsFor(200), 200, std::move(tiles));
  return map;
}

void BuildMapRenderable200x200(benchmark::State& state) {
  DemoContent& d = demo();
  const MapContents map = bigMap(*d.match.rules);
  Theater& theater = d.art->loadTheater(TheaterType::Temperate);
  render::MapSpriteArtLookup spriteArt(*d.match.rules, *d.match.art, theater, d.art->imageFinder());
  const render::IsoCoords iso = render::IsoCoords::forMap(map.fullSize);
  render::MapCamera camera(iso, render::mapRectToScreen(iso, map.fullSize, map.localSize));
  camera.setView(0, 0, 1280, 720);
  render::gl::RenderTarget target(1280, 720);
  for (auto _ : state) {
    render::Lighting lighting(map.lighting);
    render::MapRenderable renderable(
        {.map = map, .tiles = theater.tileSets.get(), .theater = theater, .art = &spriteArt}, lighting);
    target.bind();
    renderable.draw(*d.device, camera);  // the upload
    target.readPixels();
    benchmark::DoNotOptimize(renderable.cells().all().size());
  }
}
BENCHMARK(BuildMapRenderable200x200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
