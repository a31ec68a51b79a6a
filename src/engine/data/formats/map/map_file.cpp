/*
 * Builds a map from INI text, an INI file or JSON by decoding it completely in the constructor.
 * The object is both the INI source and the decoded record, so each reader gets it twice, once in
 * each role. The lookups afterwards search only the decoded values.
 */
#include "engine/data/formats/map/map_file.h"

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "engine/data/formats/map/map_section_parsers.h"

namespace veldrun {

MapFile::MapFile(std::string_view text) : IniFile(text) {
  decode();
}

MapFile::MapFile(IniFile ini) : IniFile(std::move(ini)) {
  decode();
}

MapFile MapFile::fromVirtualFile(const VirtualFile& file) {
  return MapFile(IniFile::fromVirtualFile(file));
}

MapFile MapFile::fromJson(const nlohmann::json& data) {
  std::optional<IniFile> art;
  // A copy, because "ART" has to be taken out before the rest is decoded as map sections.
  nlohmann::json sections = data;
  if (sections.is_object() && sections.contains("ART")) {
    art = IniFile::fromJson(sections["ART"]);
    sections.erase("ART");
  }
  MapFile map{IniFile::fromJson(sections)};
  // Attached after the constructor has decoded the map, so the overrides play no part in decoding.
  map.artOverrides = std::move(art);
  return map;
}

// The order matters: computeStartingLocations gets only the record and so builds on what earlier
// readers stored, and readHouses needs the results of readBasic and readSpecialFlags.
void MapFile::decode() {
  using namespace map_parse;
  readBasic(*this, *this);
  readMapSection(*this, *this);
  readTiles(*this, *this);
  readWaypoints(*this, *this);
  readTechnos(*this, *this);
  readTerrainAndSmudges(*this, *this);
  readOverlays(*this, *this);
  readLighting(*this, *this);
  readTagsAndTriggers(*this, *this);
  readCellTags(*this, *this);
  readVariables(*this, *this);
  computeStartingLocations(*this);
  readSpecialFlags(*this, *this);
  readHouses(*this, *this);
}

std::optional<MapPoint> MapFile::getHomeLocation(bool alternate) const {
  std::optional<int> cell = alternate ? altHomeCell : homeCell;
  if (!cell || *cell < 0) return std::nullopt;
  // The starting locations are asked first; other numbers fall back to the full waypoint list.
  auto byWaypoint = startingLocationsByWaypoint.find(*cell);
  if (byWaypoint != startingLocationsByWaypoint.end()) return byWaypoint->second;
  return getWaypointLocation(*cell);
}

std::optional<MapPoint> MapFile::getWaypointLocation(int number) const {
  // With a repeated number the first waypoint wins.
  for (const MapWaypoint& waypoint : waypoints) {
    if (waypoint.number == number) return MapPoint{waypoint.rx, waypoint.ry};
  }
  return std::nullopt;
}

// The pointer refers into houses and lasts only until that vector changes; null when neither name
// matches.
const MapHouse* MapFile::getHouse(std::string_view name) const {
  for (const MapHouse& house : houses) {
    if (text::equalsIgnoreCase(house.name, name) || text::equalsIgnoreCase(house.sectionName, name))
      return &house;
  }
  return nullptr;
}

}  // namespace veldrun
