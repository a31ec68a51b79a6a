// The typed records a map file decodes into: tiles, objects, waypoints,
// lighting, houses and the scripting data (tags, triggers, events, actions).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldrun {

struct MapRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const MapRect&) const = default;
};

struct MapPoint {
  int rx = 0;
  int ry = 0;
  bool operator==(const MapPoint&) const = default;
};

// One place of the diamond grid: (dx, dy) in the grid, (rx, ry) the cell.
struct MapTile {
  int dx = 0;
  int dy = 0;
  int rx = 0;
  int ry = 0;
  int z = 0;
  int tileNum = 0;
  int subTile = 0;
  bool operator==(const MapTile&) const = default;
};

struct MapWaypoint {
  int number = 0;
  int rx = 0;
  int ry = 0;
  bool operator==(const MapWaypoint&) const = default;
};

enum class MapObjectType { Structure, Vehicle, Infantry, Aircraft, Terrain, Smudge, Overlay };

// Structures, vehicles, infantry and aircraft as the map places them.
struct MapTechno {
  MapObjectType type = MapObjectType::Structure;
  std::string name;  // the object type's rules name
  std::string owner;
  int health = 0;
  int rx = 0;
  int ry = 0;
  int direction = 0;
  std::optional<std::string> tag;  // unset for "none"
  int veterancy = 0;
  bool onBridge = false;
  std::string mission;
  int group = 0;
  bool autocreate = false;
  bool poweredOn = false;  // structures
  int subCell = 0;         // infantry
  std::vector<std::string> rawValues;
  bool operator==(const MapTechno&) const = default;
};

// Terrain objects and smudges.
struct MapNamedObject {
  MapObjectType type = MapObjectType::Terrain;
  std::string name;
  int rx = 0;
  int ry = 0;
  bool operator==(const MapNamedObject&) const = default;
};

struct MapOverlay {
  int id = 0;
  int value = 0;
  int rx = 0;
  int ry = 0;
  bool operator==(const MapOverlay&) const = default;
};

struct MapLighting {
  double level = 0.032;
  double ambient = 1;
  double red = 1;
  double green = 1;
  double blue = 1;
  double ground = 0;
  bool forceTint = false;
  bool operator==(const MapLighting&) const = default;
};

struct MapHouse {
  int index = 0;
  std::string name;
  std::string sectionName;
  std::string country;
  std::optional<double> actsLike;
  std::optional<double> credits;
  std::optional<double> techLevel;
  std::optional<double> iq;
  std::string edge;
  bool playerControl = false;
  std::string color;
  std::vector<std::string> allies;
  std::optional<double> percentBuilt;
  std::optional<double> nodeCount;
  std::optional<double> homeCell;
  std::optional<double> altHomeCell;
  std::optional<double> startCell;
  std::optional<double> startPos;
  bool fixedAlliance = false;
  bool operator==(const MapHouse&) const = default;
};

// 0 Volatile / OnceAny, 1 SemiPersistent / OnceAll, 2 Persistent / Repeat.
enum class TagRepeatType { OnceAny = 0, OnceAll = 1, Repeat = 2 };

struct MapTag {
  std::string id;
  TagRepeatType repeatType = TagRepeatType::OnceAny;
  std::string name;
  std::string triggerId;
  int lifetime() const { return static_cast<int>(repeatType); }
  bool operator==(const MapTag&) const = default;
};

struct MapEvent {
  std::string triggerId;
  int eventIndex = 0;
  int type = 0;
  double firstParam = 0;
  std::vector<std::string> params;  // one or two, as text
  bool operator==(const MapEvent&) const = default;
};

struct MapAction {
  std::string triggerId;
  int index = 0;
  int type = 0;
  double firstParam = 0;
  std::vector<std::string> textParams;  // five, "0" for empty
  int64_t seventhParam = 0;
  bool operator==(const MapAction&) const = default;
};

struct MapTrigger {
  std::string id;
  std::string houseName;
  std::optional<std::string> attachedTriggerId;  // as written; unset for "<none>"
  std::optional<std::string> attachedTrigger;    // the id of the trigger it resolved to
  std::string name;
  bool disabled = false;
  bool easy = false;
  bool medium = false;
  bool hard = false;
  bool mustTransfer = false;
  std::vector<MapEvent> events;
  std::vector<MapAction> actions;
  std::optional<std::string> tag;  // the id of the tag that runs it
  bool hasUnknownEvents = false;
  bool hasUnknownActions = false;
  bool operator==(const MapTrigger&) const = default;
};

struct MapCellTag {
  std::string tagId;
  MapPoint coords;
  bool operator==(const MapCellTag&) const = default;
};

struct MapVariable {
  std::string name;
  bool value = false;
  bool isGlobal = false;
  bool operator==(const MapVariable&) const = default;
};

struct MapSpecialFlags {
  bool initialVeteran = false;
  bool fixedAlliance = false;
  bool operator==(const MapSpecialFlags&) const = default;
};

}  // namespace veldrun
