// `veldrun view MAP [--camera RX,RY] [--zoom Z] [--size WxH] [--screenshot
// OUT.png] [--reveal]`: a map of the loaded content (by file name, title or
// path) in the window, scrolled with the arrow keys or the mouse at the
// edge and zoomed with the wheel; or, with --screenshot, one frame drawn
// offscreen and written as a PNG (no display needed).
#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "cli/verbs/verbs.h"
#include "common/error.h"
#include "common/text.h"
#include "common/worker_pool.h"
#include "engine/app/screens/map_scene_content.h"
#include "engine/app/startup/content_start.h"
#include "engine/data/formats/png_writer.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/view/map_scene.h"
#include "engine/render/view/map_view_controls.h"
#include "platform/offscreen_gl_context.h"
#include "platform/window.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::cli {

namespace {

// An empty `camera` or `screenshot` means that the option was not given; runView picks between the
// window and the PNG by the latter.
struct ViewOptions {
  std::string map;
  std::string camera;
  double zoom = 1;
  std::string size = "1280x720";
  std::string screenshot;
  bool reveal = false;
  int frames = 0;  // close the window after this many frames (0: when asked)
};

VELDRUN_DEFINE_ERROR(ViewUsageError, Error, "Bad view options");

// Accepts a text only if all of it is one int. from_chars stops at the first character that
// doesn't fit, so "12px" ends early and is refused, as are an empty text, a leading space or plus
// sign, and a value too large for int. "-5" passes, so callers check the range.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "1280x720" with 'x' gives {1280, 720}. With any number of parts other than two, both values stay
// empty and the same error is thrown as for a part that isn't a number.
std::pair<int, int> parsePair(const std::string& text, char separator, const char* what) {
  const auto parts = text::split(text, separator);
  std::optional<int> a, b;
  if (parts.size() == 2) {
    a = parseInt(parts[0]);
    b = parseInt(parts[1]);
  }
  if (!a || !b)
    throw ViewUsageError(
        fmt::format("{} must be two numbers like 1280{}720, not \"{}\"", what, separator, text));
  return {static_cast<int>(*a), static_cast<int>(*b)};
}

// The content and the map's scene, in the order they must outlive each other.
class ViewSession {
 public:
  ViewSession(const GlobalOptions& global, const ViewOptions& options, const render::MapSceneOptions& scene) {
    const shell::AppData appData(global.dataDir);
    // Taken before any content is loaded and held for the whole session.
    lock_ = std::make_unique<shell::AppDataLock>(shell::runStartupHousekeeping(appData));
    content_ =
        app::ContentStart::run(appData, WorkerPool::shared(), {.content = {global.content, global.mod}});
    std::string mapName;
    MapFile map = loadMap(options.map, mapName);
    scene_ = std::make_unique<app::MapSceneContent>(*content_, std::move(map), std::move(mapName), scene);
  }

  render::MapScene& scene() { return scene_->scene(); }
  const std::string& mapName() const { return scene_->mapName(); }

 private:
  // A map of the list by file name or title, else a map file on disk.
  MapFile loadMap(const std::string& name, std::string& mapName) {
    // The map list is searched before the disk and the first match wins, so a file on disk with
    // the same name as a listed map is reached only by a path that differs from it, such as
    // "./name".
    for (const MapManifest& manifest : content_->maps().getAll()) {
      if (text::equalsIgnoreCase(manifest.fileName, name) ||
          text::equalsIgnoreCase(content_->strings().get(manifest.uiName), name)) {
        mapName = manifest.fileName;
        return app::loadListedMap(*content_, manifest.fileName);
      }
    }
    // A directory is refused too. runView turns this error into the usage exit code.
    if (!std::filesystem::is_regular_file(name))
      throw ViewUsageError("No map \"" + name + "\" in the map list, and no such file");
    // Only the last part of the path becomes the name: "maps/test.map" is shown as "test.map".
    mapName = std::filesystem::path(name).filename().string();
    return MapFile::fromVirtualFile(VirtualFile::fromRealFile(name, mapName));
  }

  // Members are destroyed from the last to the first: the scene goes before the content it was
  // built from, and the lock is released at the very end. Reordering these lines would break that.
  std::unique_ptr<shell::AppDataLock> lock_;
  std::unique_ptr<app::ContentStart> content_;
  std::unique_ptr<app::MapSceneContent> scene_;
};

// The GL context is made before the session and ends after it, so that the
// scene's GL objects are released while it is current.
int writeScreenshot(const GlobalOptions& global, const ViewOptions& options,
                    const render::MapSceneOptions& scene, int width, int height) {
  std::unique_ptr<platform::OffscreenGlContext> context = platform::OffscreenGlContext::create();
  ViewSession session(global, options, scene);
  // The device and the target are declared after the context, so they are destroyed while it still
  // exists.
  render::gl::Device device;
  render::gl::RenderTarget target(width, height);
  render::MapScene& view = session.scene();
  view.resize(width, height);
  // No time passes in this update, so the picture shows the scene at its start.
  view.update(0);
  // Must come before the clear and the draw, which go to whichever target is bound.
  target.bind();
  device.clear({0, 0, 0, 1});
  view.draw(device);
  const Bitmap picture = target.readPixels();
  writePng(options.screenshot, picture.data(), picture.width(), picture.height(), 4);
  std::cout << fmt::format("Wrote {} ({} x {}) of {}\n", options.screenshot, width, height,
                           session.mapName());
  return kExitOk;
}

// The window's events since the last frame: held arrow keys, the pointer,
// wheel turns, and a click on the minimap that moves the camera there. False
// once the window is to close (its close button or Escape).
bool readInput(platform::Window& window, render::MapScene& view, render::MapViewInput& input) {
  using platform::InputEventKind;
  for (const platform::InputEvent& event : window.pollEvents()) {
    switch (event.kind) {
      case InputEventKind::Quit:
        return false;
      case InputEventKind::KeyDown:
      case InputEventKind::KeyUp: {
        const bool down = event.kind == InputEventKind::KeyDown;
        // Only the press closes the window; releasing Escape does nothing.
        if (event.key == "Escape" && down) return false;
        // The flag stays set from press to release, across frames, so a held key keeps scrolling
        // without further events.
        if (event.key == "Left") input.left = down;
        if (event.key == "Right") input.right = down;
        if (event.key == "Up") input.up = down;
        if (event.key == "Down") input.down = down;
        break;
      }
      case InputEventKind::MouseMove:
        input.mouse = glm::dvec2(event.x, event.y);
        break;
      case InputEventKind::Wheel:
        // Summed because one frame may bring several wheel events; the caller sets it back to zero
        // before each frame.
        input.wheelSteps += event.y;
        break;
      case InputEventKind::MouseDown: {
        // The pointer is made relative to the minimap's corner, and the far edges are exclusive:
        // with x 1000 and width 200, 1000 to 1199 hit and 1200 misses. The point is then mapped
        // from the minimap to the map's screen space, and from there to the pan that the camera
        // needs.
        const render::ViewRect at = view.minimapRect();
        const glm::dvec2 p(event.x - at.x, event.y - at.y);
        if (p.x >= 0 && p.y >= 0 && p.x < at.width && p.y < at.height)
          view.camera().setPan(view.camera().panForScreenPoint(view.minimap().toScreen(p)));
        break;
      }
      default:
        break;
    }
  }
  return true;
}

int showInWindow(const GlobalOptions& global, const ViewOptions& options,
                 const render::MapSceneOptions& scene, int width, int height) {
  // Created before the session, and so destroyed after it, for the same reason as the context in
  // writeScreenshot.
  platform::Window window({.width = width, .height = height});
  ViewSession session(global, options, scene);
  render::gl::Device device;
  render::MapScene& view = session.scene();
  // Read after the content has loaded, so the loading time doesn't count as elapsed time in the
  // first frame.
  auto last = std::chrono::steady_clock::now();
  // Lives outside the loop because held keys and the pointer's position carry over from frame to
  // frame.
  render::MapViewInput input;
  // A limit of 3 draws frames 0, 1 and 2; 0 runs until readInput returns false.
  for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    input.wheelSteps = 0;
    if (!readInput(window, view, input)) break;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    // Asked again each frame, because the drawable size can change while the window is open.
    const platform::WindowSize drawable = window.drawableSize();
    view.resize(drawable.width, drawable.height);
    // Runs after the resize and before the update and the draw, so this frame already shows the
    // moved camera. The elapsed seconds are passed along so that movement can follow time and not
    // the frame rate.
    render::MapViewControls::apply(view.camera(), input, seconds);
    view.update(seconds);
    render::gl::RenderTarget::bindWindow(drawable.width, drawable.height);
    device.clear({0, 0, 0, 1});
    view.draw(device);
    window.present();
  }
  return kExitOk;
}

int runView(const GlobalOptions& global, const ViewOptions& options) {
  try {
    const auto [width, height] = parsePair(options.size, 'x', "--size");
    // Checked before a window or context is made. parsePair lets zero and negative numbers
    // through, so the lower bound is needed: 8192x8192 passes, 0x720 and 8193x1 don't.
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
      throw ViewUsageError("--size must lie between 1x1 and 8192x8192");
    render::MapSceneOptions scene;
    scene.reveal = options.reveal;
    scene.zoom = options.zoom;
    if (!options.camera.empty()) {
      const auto [rx, ry] = parsePair(options.camera, ',', "--camera");
      scene.cameraCell = MapPoint{rx, ry};
    }
    return options.screenshot.empty() ? showInWindow(global, options, scene, width, height)
                                      : writeScreenshot(global, options, scene, width, height);
  } catch (const ViewUsageError& e) {
    // This handler stands ahead of the general one so that bad options and an unknown map name end
    // with the usage code, while other errors go through failWith.
    std::cerr << "veldrun: " << e.what() << "\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    return failWith(e.what());
  }
}

}  // namespace

void registerViewVerb(VerbRegistry& verbs) {
  auto options = std::make_shared<ViewOptions>();
  CLI::App* view = verbs.add("view", "Show a map in the window, or draw one frame of it into a PNG",
                             [options, &verbs] { return runView(verbs.global(), *options); });
  view->add_option("map", options->map, "The map: its file name or title in the map list, or a map file")
      ->required();
  view->add_option("--camera", options->camera, "The cell shown at the centre, as RX,RY");
  view->add_option("--zoom", options->zoom, "The zoom (the map's limits apply)")->check(CLI::Range(0.1, 2.0));
  view->add_option("--size", options->size, "The view's size in pixels, as WxH (default 1280x720)");
  view->add_option("--screenshot", options->screenshot,
                   "Draw one frame offscreen into this PNG file and exit");
  view->add_flag("--reveal", options->reveal, "Show the whole map (no shroud)");
  // The check refuses 0, so the default of 0 can stand for no limit.
  view->add_option("--frames", options->frames, "Close the window after this many frames (for smoke tests)")
      ->check(CLI::PositiveNumber);
}

}  // namespace veldrun::cli
