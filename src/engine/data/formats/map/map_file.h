// MapFile: a map of the game (.map, .mpr, .yrm and the maps inside map
// archives). It is an IniFile, so its sections can be merged into rules, and
// it decodes the packed tiles and overlays, the object lists, waypoints,
// lighting, houses and the scripting sections into typed records.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/formats/map/map_contents.h"
#include "engine/data/formats/map/map_preview.h"

namespace veldrun {

// The largest map width or height accepted (the overlay grid is 512 × 512).
inline constexpr int kMaxMapSide = 512;

class MapFile : public IniFile, public MapContents {
 public:
  // Parses the text and decodes everything; throws MapFileError when the map
  // cannot be used. Bad entries are skipped with warnings.
  explicit MapFile(std::string_view text);
  static MapFile fromVirtualFile(const VirtualFile& file);
  // Section objects as for IniFile; an "ART" member becomes artOverrides.
  static MapFile fromJson(const nlohmann::json& data);

  const MapContents& contents() const { return *this; }
  // Art sections given with structured data.
  std::optional<IniFile> artOverrides;

  // The waypoint named by HomeCell (or AltHomeCell); none when unset or negative.
  std::optional<MapPoint> getHomeLocation(bool alternate = false) const;
  std::optional<MapPoint> getWaypointLocation(int number) const;
  // By house name or section name, case-insensitively.
  const MapHouse* getHouse(std::string_view name) const;
  std::optional<MapPreview> decodePreviewImage() const { return decodeMapPreview(*this); }
  int newIniFormat() const { return iniFormat; }

 private:
  explicit MapFile(IniFile ini);
  void decode();
};

}  // namespace veldrun
