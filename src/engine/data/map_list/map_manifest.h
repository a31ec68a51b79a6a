// MapManifest: one entry of the multiplayer map list (file, title label,
// player slots, official flag, the game modes it can be played in).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/error.h"
#include "engine/data/formats/ini/ini_section.h"
#include "engine/data/strings/strings.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(MapListError, Error, "Invalid map list");

// What the list needs of a game mode: its id and the filter maps name it by.
struct MapGameMode {
  int id = 0;
  std::string mapFilter;  // "standard", "teamgame", ...
};

struct MapManifest {
  std::string fileName;  // normalised game path
  std::string uiName;    // a string label; a literal title is "NOSTR:" + title
  int maxSlots = 0;
  bool official = false;
  std::vector<int> gameModes;  // ids, in game-mode order

  // A map section of a list file ("missions.pkt"). Throws MapListError for an
  // unusable file name.
  static MapManifest fromIni(const IniSection& section, std::span<const MapGameMode> modes);
  // A map file, reading only its [Basic] and [Waypoints] sections. Throws
  // MapListError when [Basic] is missing.
  static MapManifest fromMapFile(const VirtualFile& file, std::span<const MapGameMode> modes);

  // The title from the string table with the player count appended as
  // "(2)" or "(2-N)", unless the title already carries one.
  std::string getFullMapTitle(const Strings& strings) const;

  bool operator==(const MapManifest&) const = default;
};

}  // namespace veldrun
