// The steps of a map's decoding, one per group of sections, in the order
// MapFile runs them.
#pragma once

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/formats/map/map_contents.h"

namespace veldrun::map_parse {

inline constexpr std::string_view kComponent = "MapFile";

// Calls read(key, value) for every plain value of the section, if present.
template <typename Read>
void forEachValue(const IniFile& ini, std::string_view sectionName, Read read) {
  const IniSection* section = ini.getSection(sectionName);
  if (!section) return;
  for (const auto& [key, value] : section->entries()) {
    if (const auto* text = std::get_if<std::string>(&value)) read(key, *text);
  }
}

void readBasic(const IniFile& ini, MapContents& map);
// [Map]: sizes and theater; throws MapFileError.
void readMapSection(const IniFile& ini, MapContents& map);
// [IsoMapPack5]; throws MapFileError.
void readTiles(const IniFile& ini, MapContents& map);
void readWaypoints(const IniFile& ini, MapContents& map);
void readTechnos(const IniFile& ini, MapContents& map);
void readTerrainAndSmudges(const IniFile& ini, MapContents& map);
// [OverlayPack] and [OverlayDataPack]; throws MapFileError for a broken pack.
void readOverlays(const IniFile& ini, MapContents& map);
void readLighting(const IniFile& ini, MapContents& map);
// Tags, triggers, events and actions, then their linking; throws MapFileError
// for an invalid tech level of SetObjectTechLevel.
void readTagsAndTriggers(const IniFile& ini, MapContents& map);
void readCellTags(const IniFile& ini, MapContents& map);
void readVariables(const IniFile& ini, MapContents& map);
void computeStartingLocations(MapContents& map);
void readSpecialFlags(const IniFile& ini, MapContents& map);
void readHouses(const IniFile& ini, MapContents& map);

}  // namespace veldrun::map_parse
