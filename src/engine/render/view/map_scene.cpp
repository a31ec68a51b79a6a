/*
 * Builds a complete view of one map and draws it. The constructor goes from theater and sprite art
 * to the renderable, the lamps, the shroud, the camera and the minimap, since later parts read the
 * cells, shroud and coordinates of earlier ones. The renderable and the light effects work on one
 * Lighting object; the renderable and the minimap look at one shroud, which is null when the map
 * is revealed. Afterwards place sets the view, update advances the lights and then the renderable,
 * and draw puts the minimap over the map.
 */
#include "engine/render/view/map_scene.h"

#include <algorithm>

#include "common/log.h"
#include "engine/render/gl/pixel_projection.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/lighting/building_lights.h"

namespace veldrun::render {

namespace {

// The engine's shroud file.
constexpr const char* kShroudFile = "shroud.shp";
// How far the first player's start reveals when the rules name no base unit.
constexpr double kDefaultStartSight = 10;
constexpr int kMinimapSide = 200;
constexpr int kMinimapMargin = 8;

// The theater of the map, else the first one of the edition that loads.
Theater* loadTheater(ArtResources& art, TheaterType type, bool& substituted) {
  // The map's own theater is tried first. After a failure the flag is set and the others are tried
  // in list order, which is the order of preference; their failures are swallowed, so the caller
  // sees an Error only when none is left.
  try {
    return &art.loadTheater(type);
  } catch (const Error& e) {
    log::warn("MapScene", "{}; drawing the map with another theater's clear ground", e.what());
  }
  substituted = true;
  for (TheaterType other : {TheaterType::Temperate, TheaterType::Snow, TheaterType::Urban,
                            TheaterType::NewUrban, TheaterType::Desert, TheaterType::Lunar}) {
    if (other == type || !art.supportsTheater(other)) continue;
    try {
      return &art.loadTheater(other);
    } catch (const Error&) {
    }
  }
  throw Error("No theater of the content can be loaded");
}

// How far the first player's start shows: the sight of the rules' base unit.
double startSight(const rules::Rules& rules) {
  // The first listed name that the rules know as a vehicle decides; later names are not looked at.
  for (const std::string& unit : rules.general.baseUnit) {
    if (rules.hasObject(unit, rules::ObjectType::Vehicle))
      return static_cast<const rules::TechnoRules&>(rules.getObject(unit, rules::ObjectType::Vehicle)).sight;
  }
  return kDefaultStartSight;
}

// Structures unknown to the rules are skipped. One building can light several cells, each added on
// its own, and the lighting is recalculated once after the last lamp.
void addStructureLights(Lighting& lighting, const MapContents& map, const rules::Rules& rules) {
  for (const MapTechno& structure : map.structures) {
    if (!rules.hasObject(structure.name, rules::ObjectType::Building)) continue;
    const auto& building =
        static_cast<const rules::TechnoRules&>(rules.getObject(structure.name, rules::ObjectType::Building));
    for (const auto& [cell, light] :
         buildingTileLights(lightSourceOf(building), {structure.rx, structure.ry}))
      lighting.addTileLight(cell, light);
  }
  lighting.forceUpdate();
}

// The owner's colour of a map object: its house's colour from the rules' [Colors].
Color ownerColor(const rules::Rules& rules, const std::string& owner) {
  const IniSection* house = rules.getIni().getSection(owner);
  const std::string name = house ? house->getString("Color") : std::string();
  // An owner without a section gives an empty colour name. A name that isn't found among the
  // colours gives white.
  const Color* found = rules.colors.find(name);
  return found ? *found : Color::fromRgb(255, 255, 255);
}

std::vector<MinimapObject> minimapObjects(const MapContents& map, const rules::Rules& rules) {
  std::vector<MinimapObject> objects;
  for (const std::vector<MapTechno>* list :
       {&map.structures, &map.vehicles, &map.infantries, &map.aircrafts}) {
    for (const MapTechno& t : *list) {
      // Aircraft are told from the other technos by the address of the list they come from.
      objects.push_back(
          {.kind = list == &map.aircrafts ? MinimapObject::Kind::Aircraft : MinimapObject::Kind::Techno,
           .cell = {t.rx, t.ry},
           .ownerColor = ownerColor(rules, t.owner)});
    }
  }
  for (const MapNamedObject& t : map.terrains)
    objects.push_back({.kind = MinimapObject::Kind::TerrainObject, .cell = {t.rx, t.ry}});
  for (const MapOverlay& o : map.overlays) {
    if (!rules.hasOverlayId(o.id) || !rules.hasObject(rules.getOverlayName(o.id), rules::ObjectType::Overlay))
      continue;
    const rules::OverlayRules& overlay = rules.getOverlay(rules.getOverlayName(o.id));
    // Hidden from the radar doesn't apply to walls and ore, which are listed anyway. An overlay
    // that is both counts as a wall, because that is tested first.
    if (overlay.radarInvisible && !overlay.wall && !overlay.tiberium) continue;
    const MinimapObject::Kind kind = overlay.wall       ? MinimapObject::Kind::Wall
                                     : overlay.tiberium ? MinimapObject::Kind::Ore
                                                        : MinimapObject::Kind::OtherOverlay;
    objects.push_back({.kind = kind, .cell = {o.rx, o.ry}, .name = overlay.name});
  }
  return objects;
}

}  // namespace

MapScene::MapScene(const MapFile& map, ArtResources& art, const rules::Rules& rules, rules::Art& objectArt,
                   const MapSceneOptions& options)
    : map_(map), lighting_(map.lighting), showMinimap_(options.minimap) {
  art.setRulesAndArtLoaded(true);
  art.setGameResSource(true);
  theater_ = loadTheater(art, map.theaterType, substituted_);
  spriteArt_ = std::make_unique<MapSpriteArtLookup>(rules, objectArt, *theater_, art.imageFinder());
  std::shared_ptr<const ShpFile> shroudFrames =
      art.getImages().has(kShroudFile) ? art.getImages().get(kShroudFile) : nullptr;
  const TileSets* tiles = theater_->tileSets.get();
  // With a substituted theater, tiles and art are null and only fallbackTiles is given, so tile
  // sets and sprites of the wrong theater are not passed off as the map's own. Otherwise tiles and
  // fallbackTiles are the same sets.
  renderable_ =
      std::make_unique<MapRenderable>(MapRenderableSources{.map = map,
                                                           .tiles = substituted_ ? nullptr : tiles,
                                                           .fallbackTiles = tiles,
                                                           .theater = *theater_,
                                                           .art = substituted_ ? nullptr : spriteArt_.get(),
                                                           .shroudFrames = shroudFrames},
                                      lighting_);
  addStructureLights(lighting_, map, rules);
  if (!options.reveal) {
    // Must exist before the minimap is made below, which takes the same pointer.
    shroud_ = std::make_unique<ShroudGrid>(renderable_->cells());
    if (!map.startingLocations.empty()) {
      const MapPoint start = map.startingLocations.front();
      const MapCell* cell = renderable_->cells().at(start.rx, start.ry);
      shroud_->revealAround(start, cell ? cell->tile.z : 0, startSight(rules));
    }
    renderable_->setShroud(shroud_.get());
  }
  minimapColors_ = std::make_unique<MinimapColors>(renderable_->cells(), minimapObjects(map, rules));
  const IsoCoords iso = IsoCoords::forMap(map.fullSize);
  camera_ = std::make_unique<MapCamera>(iso, mapRectToScreen(iso, map.fullSize, map.localSize));
  minimap_ = std::make_unique<Minimap>(renderable_->cells(), camera_->iso(), *minimapColors_, shroud_.get());
  minimap_->setFitSize(kMinimapSide, kMinimapSide);
  // A provisional size, so that the camera has a view before its zoom and pan are set. place
  // carries the pan over when the real size arrives.
  resize(1280, 720);
  camera_->setZoom(options.zoom);
  MapPoint centre{map.fullSize.width / 2 + map.fullSize.height / 2, map.fullSize.width / 2};
  if (!map.startingLocations.empty()) centre = map.startingLocations.front();
  // A requested cell wins over the first start position, which wins over the cell worked out from
  // the map's size.
  if (options.cameraCell) centre = *options.cameraCell;
  const MapCell* cell = renderable_->cells().at(centre.rx, centre.ry);
  // Half a cell is added to aim at the cell's middle rather than its corner. A position without a
  // cell counts as height 0.
  camera_->setPan(camera_->panForScreenPoint(
      camera_->iso().tile3dToScreen(centre.rx + 0.5, centre.ry + 0.5, cell ? cell->tile.z : 0)));
}

MapScene::~MapScene() = default;

void MapScene::place(const ViewRect& area, int framebufferWidth, int framebufferHeight) {
  // Never below 1, so the minimap's projection isn't built from a zero size.
  width_ = std::max(1, framebufferWidth);
  height_ = std::max(1, framebufferHeight);
  area_ = area;
  // Read before setView and set again after it, so that a new view size keeps the current pan.
  const glm::dvec2 pan = camera_->getPan();
  camera_->setView(area.x, area.y, area.width, area.height);
  camera_->setPan(pan);
}

void MapScene::update(double seconds) {
  effects_.update(seconds, 1);
  renderable_->update();
}

ViewRect MapScene::minimapRect() const {
  if (!showMinimap_) return {0, 0, 0, 0};
  // In a view 1280 wide at x 0, a minimap 200 wide starts at 1280 - 200 - 8 = 1072.
  return {area_.x + area_.width - minimap_->width() - kMinimapMargin, area_.y + kMinimapMargin,
          minimap_->width(), minimap_->height()};
}

void MapScene::draw(gl::Device& device) {
  // In a framebuffer 720 high, a view at y 100 and 500 high starts at GL row 720 - 100 - 500 =
  // 120.
  const ViewRect& view = camera_->view();
  // The camera's view sits at the framebuffer's top-left; GL counts rows from the bottom.
  device.setViewport(view.x, height_ - view.y - view.height, view.width, view.height);
  renderable_->draw(device, *camera_);
  // Back to the whole framebuffer, as the minimap is positioned in framebuffer pixels and not
  // relative to the view.
  device.setViewport(0, 0, width_, height_);
  if (showMinimap_) drawMinimap(device);
}

void MapScene::outline(const std::array<float, 4>& rect, const std::array<float, 4>& color) {
  const auto [x, y, w, h] = rect;
  // The edges lie inside the rectangle, hence the - 1 for bottom and right. Corners are covered
  // twice, which doesn't show with opaque colours. The quads are only queued; the caller flushes.
  for (const std::array<float, 4>& edge :
       {std::array<float, 4>{x, y, w, 1}, {x, y + h - 1, w, 1}, {x, y, 1, h}, {x + w - 1, y, 1, h}})
    overlay_->add(gl::rectQuad(edge[0], edge[1], 0, edge[2], edge[3], {}, color));
}

void MapScene::drawMinimap(gl::Device& device) {
  if (!colors_) colors_.emplace();
  if (!overlay_) overlay_.emplace();
  const Bitmap& picture = minimap_->picture();
  // The texture is made again only when the picture's size changes; otherwise just its pixels are
  // replaced.
  if (!minimapTexture_ || minimapTexture_->width() != picture.width() ||
      minimapTexture_->height() != picture.height())
    minimapTexture_.emplace(picture.width(), picture.height(), gl::TextureFormat::Rgba8);
  minimapTexture_->update(0, 0, picture);
  const ViewRect at = minimapRect();
  const float x = static_cast<float>(at.x), y = static_cast<float>(at.y);
  device.apply({.blend = gl::BlendMode::Alpha});
  colors_->use({.texture = &*minimapTexture_, .transform = gl::pixelProjection(width_, height_)});
  overlay_->add(gl::rectQuad(x, y, 0, static_cast<float>(at.width), static_cast<float>(at.height), {}));
  // The picture has to be drawn before the material drops its texture for the plain lines below.
  overlay_->flush(device);
  // A grey border around it and the view frame in white, one pixel wide.
  colors_->use({.texture = nullptr, .transform = gl::pixelProjection(width_, height_)});
  // One pixel out on each side, so the border surrounds the picture without covering it.
  outline({x - 1, y - 1, static_cast<float>(at.width) + 2, static_cast<float>(at.height) + 2},
          {0.5f, 0.5f, 0.5f, 1});
  // The frame is relative to the minimap, so its corner is added. Queued after the grey border, it
  // is drawn over it.
  const ScreenRect frame = minimap_->viewFrame(camera_->visibleScreenRect());
  outline({x + static_cast<float>(frame.x), y + static_cast<float>(frame.y), static_cast<float>(frame.width),
           static_cast<float>(frame.height)},
          {1, 1, 1, 1});
  overlay_->flush(device);
}

}  // namespace veldrun::render
