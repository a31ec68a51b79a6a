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

std::optional<std::string> tagField(std::string_view text) {
  if (text.empty() || text::equalsIgnoreCase(text, "none")) return std::nullopt;
  return std::string(text);
}

// The fields every techno shares: owner, name, health, rx, ry.
MapTechno technoBase(MapObjectType type, std::vector<std::string> fields) {
  MapTechno techno;
  techno.type = type;
  techno.owner = at(fields, 0);
  techno.name = at(fields, 1);
  techno.health = leadingInteger(at(fields, 2));
  techno.rx = leadingInteger(at(fields, 3));
  techno.ry = leadingInteger(at(fields, 4));
  techno.rawValues = std::move(fields);
  return techno;
}

void readStructures(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "Structures", [&](const std::string&, const std::string& value) {
    std::vector<std::string> fields = map_fields::split(value);
    if (fields.size() < 16) return;
    MapTechno s = technoBase(MapObjectType::Structure, std::move(fields));
    const auto& f = s.rawValues;
    s.tag = tagField(at(f, 6));
    s.poweredOn = leadingInteger(at(f, 9)) != 0;
    s.mission = at(f, 10);
    s.group = leadingInteger(at(f, 11));
    s.autocreate = leadingInteger(at(f, 12)) != 0;
    map.structures.push_back(std::move(s));
  });
}

void readVehicles(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "Units", [&](const std::string&, const std::string& value) {
    std::vector<std::string> fields = map_fields::split(value);
    if (fields.size() < 12) {
      log::warn(kComponent, "Invalid Vehicle entry: \"{}\"", value);
      return;
    }
    MapTechno v = technoBase(MapObjectType::Vehicle, std::move(fields));
    const auto& f = v.rawValues;
    v.direction = leadingInteger(at(f, 5));
    v.tag = tagField(at(f, 7));
    v.veterancy = leadingInteger(at(f, 8));
    v.onBridge = at(f, 10) == "1";
    v.mission = at(f, 11);
    v.group = leadingInteger(at(f, 12));
    v.autocreate = leadingInteger(at(f, 13)) != 0;
    map.vehicles.push_back(std::move(v));
  });
}

void readInfantry(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "Infantry", [&](const std::string&, const std::string& value) {
    std::vector<std::string> fields = map_fields::split(value);
    if (fields.size() < 9) {
      log::warn(kComponent, "Invalid Infantry entry: \"{}\"", value);
      return;
    }
    MapTechno i = technoBase(MapObjectType::Infantry, std::move(fields));
    const auto& f = i.rawValues;
    i.subCell = leadingInteger(at(f, 5));
    i.direction = leadingInteger(at(f, 7));
    i.tag = tagField(at(f, 8));
    i.veterancy = leadingInteger(at(f, 9));
    i.onBridge = at(f, 11) == "1";
    i.mission = at(f, 12);
    i.group = leadingInteger(at(f, 13));
    i.autocreate = leadingInteger(at(f, 14)) != 0;
    map.infantries.push_back(std::move(i));
  });
}

void readAircraft(const IniFile& ini, MapContents& map) {
  forEachValue(ini, "Aircraft", [&](const std::string&, const std::string& value) {
    MapTechno a = technoBase(MapObjectType::Aircraft, map_fields::split(value));
    const auto& f = a.rawValues;
    a.direction = leadingInteger(at(f, 5));
    a.tag = tagField(at(f, 7));
    a.veterancy = leadingInteger(at(f, 8));
    // The last four fields, counted from the end.
    if (f.size() >= 4) {
      size_t n = f.size();
      a.onBridge = f[n - 4] == "1";
      a.mission = f[n - 3];
      a.group = leadingInteger(f[n - 2]);
      a.autocreate = leadingInteger(f[n - 1]) != 0;
    }
    map.aircrafts.push_back(std::move(a));
  });
}

}  // namespace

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
  readStructures(ini, map);
  readVehicles(ini, map);
  readInfantry(ini, map);
  readAircraft(ini, map);
}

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

void computeStartingLocations(MapContents& map) {
  std::map<int, MapPoint> starts;
  for (const MapWaypoint& waypoint : map.waypoints) {
    map.startingLocationsByWaypoint[waypoint.number] = {waypoint.rx, waypoint.ry};
    if (waypoint.number >= 0 && waypoint.number <= 7) starts[waypoint.number] = {waypoint.rx, waypoint.ry};
  }
  for (const auto& [number, point] : starts) map.startingLocations.push_back(point);
}

}  // namespace veldrun::map_parse
