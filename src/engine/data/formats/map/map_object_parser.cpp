// Waypoints and the object lists: structures, vehicles, infantry, aircraft,
// terrain objects and smudges.
#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/map/map_fields.h"
#include "engine/data/formats/map/map_section_parsers.h"

namespace veldrun::map_parse {

namespace {

using map_fields::at;
using map_fields::leadingInteger;

// An empty field means no tag, just like "none" in any letter case, so a layout that stores no tag
// gives the same result.
std::optional<std::string> tagField(std::string_view text) {
  if (text.empty() || text::equalsIgnoreCase(text, "none")) return std::nullopt;
  return std::string(text);
}

// Where each list keeps its fields. A negative position counts from the end
// (-1 is the last field); an unset one is not stored by that list.
struct TechnoLayout {
  std::string_view section;
  MapObjectType type;
  size_t minimumFields;
  std::string_view invalidName;  // empty: short entries are skipped silently
  // The layouts below fill these by position, so inserting a field in the middle shifts the values
  // after it.
  std::optional<int> direction, tag, veterancy, onBridge, mission, group, autocreate, poweredOn, subCell;
};

constexpr TechnoLayout kStructures{
    "Structures", MapObjectType::Structure, 16, {}, {}, 6, {}, {}, 10, 11, 12, 9, {}};
constexpr TechnoLayout kVehicles{"Units", MapObjectType::Vehicle, 12, "Vehicle", 5, 7, 8, 10, 11, 12, 13, {},
                                 {}};
constexpr TechnoLayout kInfantry{
    "Infantry", MapObjectType::Infantry, 9, "Infantry", 7, 8, 9, 11, 12, 13, 14, {}, 5};
constexpr TechnoLayout kAircraft{"Aircraft", MapObjectType::Aircraft, 0, {}, 5, 7, 8, -4, -3, -2, -1, {}, {}};

// An unset position, or a negative one reaching past the front, gives an empty view. With 14
// fields, -4 reads fields[10] and -1 reads fields[13]; with 3 fields, -4 gives nothing. The view
// points into the given fields.
std::string_view fieldAt(const std::vector<std::string>& fields, std::optional<int> position) {
  if (!position) return {};
  if (*position >= 0) return at(fields, static_cast<size_t>(*position));
  size_t fromEnd = static_cast<size_t>(-*position);
  return fromEnd <= fields.size() ? std::string_view(fields[fields.size() - fromEnd]) : std::string_view();
}

void readTechnoList(const IniFile& ini, const TechnoLayout& layout, std::vector<MapTechno>& out) {
  forEachValue(ini, layout.section, [&](const std::string&, const std::string& value) {
    std::vector<std::string> fields = map_fields::split(value);
    if (fields.size() < layout.minimumFields) {
      if (!layout.invalidName.empty())
        log::warn(kComponent, "Invalid {} entry: \"{}\"", layout.invalidName, value);
      return;
    }
    MapTechno t;
    t.type = layout.type;
    t.owner = at(fields, 0);
    t.name = at(fields, 1);
    t.health = leadingInteger(at(fields, 2));
    t.rx = leadingInteger(at(fields, 3));
    t.ry = leadingInteger(at(fields, 4));
    t.direction = leadingInteger(fieldAt(fields, layout.direction));
    t.tag = tagField(fieldAt(fields, layout.tag));
    t.veterancy = leadingInteger(fieldAt(fields, layout.veterancy));
    // Just the exact text "1" counts here, whereas autocreate and poweredOn test a leading integer
    // against zero.
    t.onBridge = fieldAt(fields, layout.onBridge) == "1";
    t.mission = fieldAt(fields, layout.mission);
    t.group = leadingInteger(fieldAt(fields, layout.group));
    t.autocreate = leadingInteger(fieldAt(fields, layout.autocreate)) != 0;
    t.poweredOn = leadingInteger(fieldAt(fields, layout.poweredOn)) != 0;
    t.subCell = leadingInteger(fieldAt(fields, layout.subCell));
    // The move comes last because the lines above read through views into these strings.
    t.rawValues = std::move(fields);
    out.push_back(std::move(t));
  });
}

}  // namespace

// The key is the waypoint number and the value its packed cell; an entry where either is not an
// integer is skipped without a warning. computeStartingLocations works from this list, so it has
// to run later.
void readWaypoints(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "Waypoints", [&](const std::string& key, const std::string& value) {
    std::optional<int> number = map_fields::parseInteger(key);
    std::optional<int> cell = map_fields::parseInteger(value);
    if (!number || !cell) return;
    MapPoint point = map_fields::unpackCell(*cell);
    map.waypoints.push_back({*number, point.rx, point.ry});
  });
}

void readTechnos(const IniFile& ini, MapContents& map) {
  readTechnoList(ini, kStructures, map.structures);
  readTechnoList(ini, kVehicles, map.vehicles);
  readTechnoList(ini, kInfantry, map.infantries);
  readTechnoList(ini, kAircraft, map.aircrafts);
}

// The two sections are laid out differently: a terrain entry has the packed cell as its key and
// the object name as its value, while a smudge keeps name, rx and ry in the value and its key is
// ignored.
void readTerrainAndSmudges(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "Terrain", [&](const std::string& key, const std::string& value) {
    std::optional<int> cell = map_fields::parseInteger(key);
    if (!cell) return;
    MapPoint point = map_fields::unpackCell(*cell);
    map.terrains.push_back({MapObjectType::Terrain, value, point.rx, point.ry});
  });
  forEachValue(ini, "Smudge", [&](const std::string&, const std::string& value) {
    std::vector<std::string> fields = map_fields::split(value);
    if (fields.size() < 3) {
      log::warn(kComponent, "Invalid Smudge entry: \"{}\"", value);
      return;
    }
    map.smudges.push_back(
        {MapObjectType::Smudge, fields[0], leadingInteger(fields[1]), leadingInteger(fields[2])});
  });
}

// Stores every waypoint by number, a later one replacing an earlier one with the same number, then
// copies the starts into a dense list. With waypoints 0, 2, 5 and 98 that list gains three
// entries, the second being waypoint 2, so use the map where the number matters.
void computeStartingLocations(MapContents& map) {
  for (const MapWaypoint& waypoint : map.waypoints)
    map.startingLocationsByWaypoint[waypoint.number] = {waypoint.rx, waypoint.ry};
  // The starts are waypoints 0 to 7, which the ordered map already holds in order.
  for (auto it = map.startingLocationsByWaypoint.lower_bound(0);
       it != map.startingLocationsByWaypoint.end() && it->first <= 7; ++it) {
    map.startingLocations.push_back(it->second);
  }
}

}  // namespace veldrun::map_parse
