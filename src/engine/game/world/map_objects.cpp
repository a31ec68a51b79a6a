/*
 * Turns the map file's terrain, overlays, smudges, structures and units into spawned objects of
 * the match. An entry is checked for rules, art and a tile on the map, then created, filled in and
 * spawned; one that fails is skipped, with a warning or, as with ore nobody can harvest, in
 * silence, and the rest still load. The kinds go in a fixed order because later ones read what
 * earlier ones left on the tiles: ore looks for terrain, and units look for bridge decks.
 */
#include "engine/game/world/map_objects.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/game/game.h"
#include "engine/game/players/country_access.h"
#include "engine/game/world/health_trait.h"

namespace veldrun::game {

namespace {

// The ore kinds by overlay id range (the first matching range wins).
enum class OreKind { Ore, Gems, Unsupported };
// Id 127 lies in both ore ranges, which give the same answer. The caller tells just Unsupported
// from the rest.
OreKind oreKindOf(int overlayId) {
  if (overlayId >= 102 && overlayId <= 127) return OreKind::Ore;  // Riparius
  if (overlayId >= 27 && overlayId <= 38) return OreKind::Gems;   // Cruentus
  if (overlayId >= 127 && overlayId <= 146) return OreKind::Ore;  // Vinifera
  return OreKind::Unsupported;                                    // Aboreus and anything else
}

rules::ObjectType rulesKindOf(MapObjectType type) {
  switch (type) {
    case MapObjectType::Structure:
      return rules::ObjectType::Building;
    case MapObjectType::Vehicle:
      return rules::ObjectType::Vehicle;
    case MapObjectType::Infantry:
      return rules::ObjectType::Infantry;
    case MapObjectType::Aircraft:
      return rules::ObjectType::Aircraft;
    case MapObjectType::Terrain:
      return rules::ObjectType::Terrain;
    case MapObjectType::Smudge:
      return rules::ObjectType::Smudge;
    case MapObjectType::Overlay:
      return rules::ObjectType::Overlay;
  }
  // Reached only by a value outside the enum, since each listed type returns above.
  return rules::ObjectType::Terrain;
}

class MapObjectPlacer {
 public:
  explicit MapObjectPlacer(Game& game) : game_(game), map_(game.mapFile()) {}

  void placeAll() {
    // Worked out once for the whole map: when nobody can harvest, ore overlays and terrain that
    // spawns ore are both left out.
    const bool oreAllowed = someoneCanHarvest();
    for (const MapNamedObject& terrain : map_.terrains) placeTerrain(terrain, oreAllowed);
    placeOverlays(oreAllowed);
    for (const MapNamedObject& smudge : map_.smudges) placeNamed(smudge, ObjectType::Smudge);
    for (const MapTechno& techno : map_.structures) placeTechno(techno, ObjectType::Building);
    for (const MapTechno& techno : map_.vehicles) placeTechno(techno, ObjectType::Vehicle);
    for (const MapTechno& techno : map_.infantries) placeTechno(techno, ObjectType::Infantry);
    for (const MapTechno& techno : map_.aircrafts) placeTechno(techno, ObjectType::Aircraft);
  }

 private:
  // The text doubles as the key, so a message with the same wording is reported once, while one
  // that includes coordinates counts separately per place.
  void warn(const std::string& text) { game_.diagnostics().warnOnce(text, text); }

  // A combatant can build one of the harvester types at the lobby's tech level.
  bool someoneCanHarvest() const {
    const rules::Rules& rules = game_.rules();
    for (const std::string& name : rules.general.harvesterUnit) {
      // A harvester name with no vehicle rules is passed over, so the lookup below finds its
      // entry.
      if (!rules.vehicleRules.contains(name)) continue;
      const rules::TechnoRules& harvester = *rules.vehicleRules.find(name)->get();
      for (const Player* player : game_.players().getCombatants()) {
        // One combatant with one permitted harvester settles it; a player without a country can't
        // count.
        if (player->country() && countryMayOwn(harvester, *player->country()) &&
            withinTechLevel(rules, harvester, game_.options().techLevel))
          return true;
      }
    }
    return false;
  }

  // The rules and art of a map object are there (a listed type without a
  // section gets the defaults); warns and answers false otherwise.
  bool known(const std::string& name, rules::ObjectType kind) {
    rules::Rules& rules = game_.rules();
    if (!rules.hasObject(name, kind) && !rules.ensureMapObjectDefaults(name, kind)) {
      warn("Map object '" + name + "' has no rules section. Skipping.");
      return false;
    }
    if (!game_.art().findObject(name, kind)) {
      warn("Map object '" + name + "' has no art section. Skipping.");
      return false;
    }
    return true;
  }

  bool onMap(int rx, int ry) {
    if (game_.map().tiles.getByMapCoords(rx, ry)) return true;
    warn(fmt::format("Invalid map object location ({},{})", rx, ry));
    return false;
  }

  GameObject* placeNamed(const MapNamedObject& entry, ObjectType type) {
    // The rules are looked up by the entry's own type, while the object is created with the
    // caller's; the two are expected to agree. Null means the entry was skipped.
    if (!known(entry.name, rulesKindOf(entry.type)) || !onMap(entry.rx, entry.ry)) return nullptr;
    GameObject& object = game_.createObject(type, entry.name);
    game_.spawnObject(object, {entry.rx, entry.ry});
    return &object;
  }

  void placeTerrain(const MapNamedObject& entry, bool oreAllowed) {
    // A name without a terrain section can't be judged here and goes on to placeNamed, which fills
    // in defaults or warns.
    if (!oreAllowed && game_.rules().terrainRules.contains(entry.name) &&
        game_.rules().terrainRules.find(entry.name)->get()->spawnsTiberium)
      return;
    placeNamed(entry, ObjectType::Terrain);
  }

  bool tileHasTerrain(TileCoords at) const {
    const Tile* tile = game_.map().tiles.get(at);
    if (!tile) return false;
    for (const GameObject* object : game_.map().tileOccupation.getObjectsOnTile(*tile)) {
      if (object->isTerrain()) return true;
    }
    return false;
  }

  void placeOverlays(bool oreAllowed) {
    // Low bridge pieces wait until the whole list is read, since a segment needs its neighbours
    // and they may come later. Keying by tile keeps the last piece listed for a tile and makes the
    // spawn order follow the coordinates.
    std::map<TileCoords, const MapOverlay*> lowPieces;
    for (const MapOverlay& entry : map_.overlays) {
      if (!game_.rules().hasOverlayId(entry.id)) {
        // Keyed by id alone, so an unknown id used on many tiles gives one warning, naming the
        // first place.
        game_.diagnostics().warnOnce(
            fmt::format("overlay-id:{}", entry.id),
            fmt::format("Unknown overlay id {} at ({},{}) and wherever else the map has it. "
                        "Skipping.",
                        entry.id, entry.rx, entry.ry));
        continue;
      }
      const std::string& name = game_.rules().getOverlayName(entry.id);
      if (!known(name, rules::ObjectType::Overlay) || !onMap(entry.rx, entry.ry)) continue;
      const rules::OverlayRules& record = game_.rules().getOverlay(name);
      const BridgeKind bridge = bridgeKindOf(name);
      if (bridge == BridgeKind::Low) {
        lowPieces[{entry.rx, entry.ry}] = &entry;
      } else if (bridge == BridgeKind::High) {
        placeHighBridge(entry, name);
      } else if (record.tiberium) {
        placeOre(entry, name, oreAllowed);
      } else {
        spawnOverlay(entry, name, {entry.rx, entry.ry});
      }
    }
    for (const auto& [at, entry] : lowPieces) {
      // The middle piece, valued 1, stands for its segment; pieces valued 0 or 2 spawn nothing
      // themselves.
      if (entry->value == 1) placeLowBridge(*entry, lowPieces);
    }
  }

  Overlay& spawnOverlay(const MapOverlay& entry, const std::string& name, TileCoords at, int value = -1,
                        bool alongX = false) {
    auto& overlay = static_cast<Overlay&>(game_.createObject(ObjectType::Overlay, name));
    // The fields are set before the spawn so that anything reacting to it sees the finished
    // overlay. A negative value argument means the entry's own value is kept.
    overlay.overlayId = entry.id;
    overlay.value = value < 0 ? entry.value : value;
    overlay.bridgeAlongX = alongX;
    game_.spawnObject(overlay, at);
    return overlay;
  }

  void placeOre(const MapOverlay& entry, const std::string& name, bool oreAllowed) {
    if (!oreAllowed) return;
    if (oreKindOf(entry.id) == OreKind::Unsupported) {
      warn(
          fmt::format("Unsupported tiberium overlay {} at ({},{}). Skipping.", entry.id, entry.rx, entry.ry));
      return;
    }
    // Terrain was spawned before the overlays, so a tile that already holds some gets no ore.
    if (tileHasTerrain({entry.rx, entry.ry})) return;
    spawnOverlay(entry, name, {entry.rx, entry.ry});
  }

  // The deck of a bridge covers its three tiles; its ground stays below.
  void markDeck(const Overlay& bridge) {
    const FoundationSize size = bridge.foundation();
    // A high bridge is always road on top, whatever its rules say; a low one uses the land type of
    // its overlay rules.
    const LandType deck = bridge.isHighBridge() ? LandType::Road : bridge.overlayRules().land;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        // Foundation tiles that fall off the map are passed over.
        if (Tile* tile = game_.map().tiles.get(bridge.tile() + TileCoords{x, y}))
          tile->onBridgeLandType = deck;
      }
    }
  }

  // High bridge pieces stand one tile back, raised onto the deck.
  void placeHighBridge(const MapOverlay& entry, const std::string& name) {
    const bool alongX = text::equalsIgnoreCase(name, "BRIDGE1") || text::equalsIgnoreCase(name, "BRIDGEB1");
    // The step back centres the three-tile span on the entry: BRIDGE1 at (20,30) is spawned at
    // (20,29) and covers ry 29 to 31, while the other direction would start at (19,30).
    const TileCoords at = alongX ? TileCoords{entry.rx, entry.ry - 1} : TileCoords{entry.rx - 1, entry.ry};
    if (!game_.map().tiles.get(at)) {
      warn(fmt::format("Bridge piece at ({},{}) has no tile behind it at the map's edge. Skipping.", entry.rx,
                       entry.ry));
      return;
    }
    Overlay& bridge = spawnOverlay(entry, name, at, -1, alongX);
    bridge.position.setTileElevation(4);
    markDeck(bridge);
  }

  // A low bridge segment is three pieces valued 0, 1, 2 across; the one
  // bridge piece takes the place of the first.
  void placeLowBridge(const MapOverlay& middle, const std::map<TileCoords, const MapOverlay*>& pieces) {
    auto valueAt = [&](TileCoords at) {
      auto it = pieces.find(at);
      // A missing piece reads as -1, which matches neither end of a segment.
      return it == pieces.end() ? -1 : it->second->value;
    };
    const TileCoords at{middle.rx, middle.ry};
    // Both directions are tried, along rx first. With the middle at (10,10), a 0 at (10,9) and a 2
    // at (10,11), the bridge runs along rx and is spawned at (10,9).
    for (bool alongX : {true, false}) {
      const TileCoords step = alongX ? TileCoords{0, 1} : TileCoords{1, 0};
      if (valueAt(at - step) == 0 && valueAt(at + step) == 2) {
        // The bridge takes the middle piece's id and name, but value 0 in place of the middle's 1.
        Overlay& bridge = spawnOverlay(middle, game_.rules().getOverlayName(middle.id), at - step, 0, alongX);
        markDeck(bridge);
        return;
      }
    }
    warn(fmt::format("Low bridge segment at ({},{}) is incomplete. Skipping.", middle.rx, middle.ry));
  }

  Player* ownerOf(const std::string& house) {
    // Player names are tried first, ignoring case, so a matching player wins over the civilian
    // fallback.
    for (const auto& player : game_.players().all()) {
      if (text::equalsIgnoreCase(player->name(), house)) return player.get();
    }
    // Houses of the civilian side stand for the neutral player in a skirmish.
    if (!game_.isCampaign() && game_.rules().countryRules.contains(house)) {
      const rules::CountryRules& country = *game_.rules().countryRules.find(house)->get();
      if (!country.isMultiplayer()) return game_.players().getCivilian();
    }
    // Null makes the caller warn and skip the object.
    return nullptr;
  }

  void placeTechno(const MapTechno& entry, ObjectType type) {
    if (!known(entry.name, rulesKindOf(entry.type)) || !onMap(entry.rx, entry.ry)) return;
    Player* owner = ownerOf(entry.owner);
    if (!owner) {
      warn("Invalid owner \"" + entry.owner + "\" for map object");
      return;
    }
    // Map health counts 256 as full: 128 gives 50 percent, and anything above 256 is held at 100.
    const double percent = std::clamp(entry.health / 256.0 * 100, 0.0, 100.0);
    const auto& record =
        static_cast<const rules::TechnoRules&>(game_.rules().getObject(entry.name, rulesKindOf(entry.type)));
    const bool rubble = type == ObjectType::Building && record.leaveRubble;
    // An object at zero health is dropped unless it is a building that leaves rubble, which
    // carries on to be destroyed at the end.
    if (percent <= 0 && !rubble) return;
    auto& techno = static_cast<Techno&>(game_.createObject(type, entry.name));
    // Owner, health, power and unit fields are settled before the spawn, so the object enters the
    // world complete.
    game_.changeObjectOwner(techno, *owner);
    if (HealthTrait* health = techno.health()) health->setHealthPercent(percent);
    const TileCoords at{entry.rx, entry.ry};
    if (type == ObjectType::Building) {
      static_cast<Building&>(techno).poweredOn = entry.poweredOn;
    } else {
      placeUnit(static_cast<Unit&>(techno), entry, at);
    }
    game_.spawnObject(techno, at);
    // Destroyed only after spawning, so that the rubble is left on the map's tiles. There is no
    // attacker, and the total flag rules out survivors.
    if (percent <= 0) game_.destroyObject(techno, nullptr, true);
  }

  void placeUnit(Unit& unit, const MapTechno& entry, TileCoords at) {
    // The map counts 256 steps to a turn, the opposite way round: 64 becomes -90 degrees, and
    // adding 360 lifts it to 270 ahead of the outer remainder.
    unit.direction = num::remainder(num::remainder(-entry.direction / 256.0 * 360, 360) + 360, 360);
    if (unit.isInfantry()) {
      // A sub-cell outside the valid range falls back to 0.
      const int subCell = entry.subCell >= 0 && entry.subCell < kSubCellCount ? entry.subCell : 0;
      unit.position.moveToTileCell(at, subCell);
    }
    // Relies on placeTechno having checked with onMap that this tile exists.
    const Tile& tile = *game_.map().tiles.get(at);
    if (entry.onBridge) {
      // The deck's land type is set by markDeck while overlays are placed, so it must have run by
      // now. Without a deck the unit is still placed, on the ground.
      if (tile.onBridgeLandType) {
        unit.onBridge = true;
      } else {
        warn(fmt::format("Cannot place unit \"{}\" on a bridge because no bridge was found at {}, {}",
                         entry.name, entry.rx, entry.ry));
      }
    }
    // Has to follow the bridge decision, because the zone is asked for the ground or the deck
    // accordingly. Aircraft keep their default zone.
    if (!unit.isAircraft()) unit.zone = game_.map().getTileZone(tile, !unit.onBridge);
  }

  Game& game_;
  const MapFile& map_;
};

}  // namespace

// The placer holds references to the game and its map file, and lives just for this call.
void placeMapObjects(Game& game) {
  MapObjectPlacer(game).placeAll();
}

}  // namespace veldrun::game
