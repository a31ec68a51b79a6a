/*
 * Connects the interface's routes to screens built from the started content. Each visit to a route
 * builds its screen afresh: the list from the map manifests, the viewer from one map file. The
 * screens get callbacks that go through the router, so list and viewer lead to each other without
 * knowing each other. A map whose scene fails falls back to its preview, and a failed preview to a
 * note.
 */
#include "engine/app/screens/screen_routes.h"

#include <fmt/format.h>

#include "common/log.h"
#include "common/version.h"
#include "engine/app/screens/map_list_screen.h"
#include "engine/app/screens/map_view_screen.h"
#include "engine/app/screens/scene_map_view.h"
#include "engine/data/formats/map/map_preview.h"
#include "engine/data/map_list/map_file_loader.h"
#include "engine/data/map_list/vfs_map_content_source.h"

namespace veldrun::app {

namespace {

std::vector<MapEntry> mapEntries(ContentStart& content) {
  const Strings& strings = content.strings();
  std::vector<MapEntry> entries;
  for (const MapManifest& map : content.maps().getAll()) {
    std::string modes;
    // The labels follow the order of the map's own mode ids, joined as in "A, B". An id that
    // matches no multiplayer mode adds nothing.
    for (int id : map.gameModes) {
      for (const rules::GameMode& mode : content.rules().getMpModes().getAll()) {
        if (mode.id == id) modes += (modes.empty() ? "" : ", ") + strings.get(mode.label);
      }
    }
    entries.push_back({.fileName = map.fileName,
                       .title = map.getFullMapTitle(strings),
                       .players = strings.get("GUI:MapPlayers", map.maxSlots),
                       .modes = modes});
  }
  return entries;
}

// The preview picture stored in the map file; nullopt (logged) without one.
std::optional<Bitmap> mapPreview(ContentStart& content, const std::string& fileName) {
  // Everything that reads or decodes the file is inside the try, so a broken map costs only its
  // picture and not the screen that asked for it.
  try {
    VfsMapContentSource source(content.engine().vfs(), content.engine().profile());
    const std::optional<MapPreview> preview =
        decodeMapPreview(IniFile::fromVirtualFile(MapFileLoader(source).open(fileName)));
    if (!preview) return std::nullopt;
    Bitmap picture(preview->width, preview->height, PixelFormat::Rgb);
    std::copy(preview->rgb.begin(), preview->rgb.end(), picture.data().begin());
    return picture;
  } catch (const std::exception& e) {
    log::warn("Gui", "The preview of {} cannot be shown: {}", fileName, e.what());
    return std::nullopt;
  }
}

// The viewer shows the whole map, not what a player's start reveals.
render::MapSceneOptions viewerOptions() {
  render::MapSceneOptions options;
  options.reveal = true;
  return options;
}

// The renderer's scene of the map, or its preview picture when the
// renderer cannot draw it.
std::unique_ptr<MapView> mapView(ContentStart& content, const std::string& file, render::gl::Device& device) {
  // The try covers loading the map, its rules, its art and the scene's construction. Errors thrown
  // later, while the scene updates or draws, do not lead to the preview.
  try {
    return std::make_unique<SceneMapView>(
        std::make_unique<MapSceneContent>(content, loadListedMap(content, file), file, viewerOptions()),
        device);
  } catch (const std::exception& e) {
    log::warn("Gui", "The map {} cannot be drawn ({}); its preview stands in.", file, e.what());
  }
  // Without a picture the texture pointer stays null, which makes MapPreviewView draw its text
  // instead.
  std::optional<Bitmap> picture = mapPreview(content, file);
  std::shared_ptr<const render::gl::Texture> preview =
      picture ? std::make_shared<render::gl::Texture>(
                    render::gl::Texture::fromBitmap(*picture, render::gl::TextureFilter::Linear))
              : nullptr;
  return std::make_unique<MapPreviewView>(std::move(preview), content.strings().get("GUI:NoPreview"));
}

std::string contentName(ContentStart& content) {
  std::string name(content.engine().profile().displayName);
  // The selected mod is added after the game's display name, parted by a middle dot; without a mod
  // the name stands alone.
  if (content.selection().modId) name += " \u00B7 " + *content.selection().modId;
  return name;
}

}  // namespace

void registerRoutes(gui::Router& router, gui::UiRoot& ui, ContentStart& content, render::gl::Device& device) {
  // The handlers keep references, so the interface, the content and the device must live as long
  // as the router can run these routes.
  router.add("/", [&ui, &content, &router](const gui::Route&) {
    const Strings& strings = content.strings();
    // The entries are made at once, but the list gets previews through a callback, so no map file
    // is decoded for its picture while the entries are put together.
    ui.setScreen(std::make_unique<MapListScreen>(
        MapListTexts{.title = strings.get("GUI:Maps"),
                     .subtitle = contentName(content),
                     .noMaps = strings.get("GUI:NoMaps"),
                     .footer = fmt::format("{} {}", kApplicationName, kApplicationVersion)},
        mapEntries(content), [&content](const std::string& file) { return mapPreview(content, file); },
        [&router](const std::string& file) { router.go("/map/" + file); }));
  });
  router.add("/map", [&ui, &content, &router, &device](const gui::Route& route) {
    std::string file;
    // A file name may itself contain slashes, which the route has split: the segments "a" and
    // "b.map" become "a/b.map" again.
    for (const std::string& segment : route.segments) file += (file.empty() ? "" : "/") + segment;
    const MapManifest* map = content.maps().getByName(file);
    // Returning before setScreen leaves the current screen in place, with the toast over it.
    if (!map) {
      log::warn("Gui", "No map \"{}\" in the map list.", file);
      ui.toasts().show(content.strings().get("GUI:NoMaps"));
      return;
    }
    const Strings& strings = content.strings();
    // The view is an argument here, so the whole map is loaded before setScreen runs, and the
    // earlier screen stays until then.
    ui.setScreen(std::make_unique<MapViewScreen>(file, map->getFullMapTitle(strings), strings.get("GUI:Back"),
                                                 mapView(content, file, device),
                                                 [&router] { router.go("/"); }));
  });
}

}  // namespace veldrun::app
