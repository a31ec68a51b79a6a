// Everything a map file decodes into, as one plain record (so two decodings
// can be compared as a whole).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/formats/map/map_records.h"
#include "engine/data/formats/map/map_tile_grid.h"
#include "engine/data/formats/map/theater_type.h"

namespace veldrun {

// The readers in map_parse each fill their part of this record. The defaults are what stays when a
// part is not read.
struct MapContents {
  MapRect fullSize;
  MapRect localSize;
  TheaterType theaterType = TheaterType::Temperate;

  MapTileGrid tiles;
  int maxTileNum = 0;
  std::vector<MapOverlay> overlays;
  int maxOverlayId = 0;

  std::vector<MapWaypoint> waypoints;
  // Waypoints 0 to 7, by number.
  std::vector<MapPoint> startingLocations;
  // Keyed by waypoint number, so MapFile::getHomeLocation can look one up directly.
  std::map<int, MapPoint> startingLocationsByWaypoint;

  std::vector<MapTechno> structures;
  std::vector<MapTechno> vehicles;
  std::vector<MapTechno> infantries;
  std::vector<MapTechno> aircrafts;
  std::vector<MapNamedObject> terrains;
  std::vector<MapNamedObject> smudges;

  MapLighting lighting;
  // Same flag as readLighting sets, so the ion lighting has it even before that reader has run.
  MapLighting ionLighting{.forceTint = true};

  std::vector<MapTag> tags;
  std::vector<MapTrigger> triggers;
  std::vector<MapCellTag> cellTags;
  std::map<int, MapVariable> variables;
  // Kept for diagnostics.
  std::set<int> unknownEventTypes;
  std::set<int> unknownActionTypes;
  std::set<std::string> incompleteTriggerIds;

  MapSpecialFlags specialFlags;

  // [Basic]
  int iniFormat = 0;
  std::string player;
  // A waypoint number, not a packed cell; MapFile::getHomeLocation turns it into a position.
  std::optional<int> homeCell;
  std::optional<int> altHomeCell;
  std::string theme;
  std::string nextScenario;
  std::string altNextScenario;
  bool endOfGame = false;
  bool skipScore = false;
  bool oneTimeOnly = false;
  bool ignoreGlobalAITriggers = false;
  // Sorted by house index.
  std::vector<MapHouse> houses;
  // Derived by readHouses, not read from a key of its own.
  bool isCampaign = false;

  // Compares every member, the diagnostic sets included, so each new member needs a type with
  // operator==.
  bool operator==(const MapContents&) const = default;
};

}  // namespace veldrun
