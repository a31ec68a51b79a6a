/*
 * Turns the numbered sections of a theater INI into tile sets and flattens their tiles into one
 * list, whose positions are the global tile numbers. loadTileData has to run before the tile
 * lookups: until then the list is empty and there is no file source. The set queries work
 * differently, comparing set numbers with values read from [General] on each call, so they throw
 * when that section is missing. The bridge queries combine both, going from a tile number to its
 * set and then to its position in that set.
 */
#include "engine/data/theater/tile_sets.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"

namespace veldrun {

namespace {

constexpr double kDefaultMedians = 71;

// Two [General] keys whose values are the numbers of a ground set and its matching transition set;
// the LAT queries translate between the two.
struct LatPair {
  std::string_view lat;
  std::string_view clat;
};
constexpr std::array<LatPair, 4> kLatPairs = {{{"RoughTile", "ClearToRoughLat"},
                                               {"SandTile", "ClearToSandLat"},
                                               {"GreenTile", "ClearToGreenLat"},
                                               {"PaveTile", "ClearToPaveLat"}}};

// Two [General] keys whose sets must not connect, whichever of them comes first.
struct ConnectionBan {
  std::string_view a;
  std::string_view b;
};
constexpr std::array<ConnectionBan, 5> kConnectionBans = {{{"GreenTile", "ShorePieces"},
                                                           {"GreenTile", "WaterBridge"},
                                                           {"PaveTile", "PavedRoads"},
                                                           {"PaveTile", "MiscPaveTile"},
                                                           {"PaveTile", "Medians"}}};

struct BridgeHeadKeys {
  BridgeHeadType type;
  std::array<std::string_view, 2> keys;
};
// The middle heads have a single key each; generalKeyHolds skips the blank second one.
constexpr std::array<BridgeHeadKeys, 6> kBridgeHeads = {{
    {BridgeHeadType::TopLeft, {"BridgeTopLeft1", "BridgeTopLeft2"}},
    {BridgeHeadType::BottomRight, {"BridgeBottomRight1", "BridgeBottomRight2"}},
    {BridgeHeadType::TopRight, {"BridgeTopRight1", "BridgeTopRight2"}},
    {BridgeHeadType::BottomLeft, {"BridgeBottomLeft1", "BridgeBottomLeft2"}},
    {BridgeHeadType::MiddleTlBr, {"BridgeMiddle1", ""}},
    {BridgeHeadType::MiddleTrBl, {"BridgeMiddle2", ""}},
}};

// Relies on the enum order: the four corners are 0 to 3 and the middle heads 4 and 5.
bool isCornerHead(BridgeHeadType type) {
  return type <= BridgeHeadType::BottomLeft;
}

}  // namespace

int pickFirst(int min, int) {
  return min;
}

TileSets::TileSets(IniFile theaterIni) : ini_(std::move(theaterIni)) {}

// Can be called again, as it rebuilds the sets and the list from scratch. Only a pointer to tmps
// is kept, so the source has to outlive this object or the next load.
void TileSets::loadTileData(TmpSource& tmps, std::string_view extension) {
  tmps_ = &tmps;
  tileSets_.clear();
  orderedEntries_.clear();
  int lastSection = -1;
  for (int n = 0;; ++n) {
    const IniSection* section = ini_.getSection(fmt::format("TileSet{:04}", n));
    // The first gap in the numbering ends the scan: with TileSet0000, 0001 and 0003 present, 0003
    // is not read.
    if (!section) break;
    auto set = std::make_unique<TileSet>();
    set->setNumber = n;
    set->fileName = section->getString("FileName");
    set->setName = section->getString("SetName");
    const double declared = section->getNumber("TilesInSet");
    // Saturates before clamping so that huge values survive the cast: −5 becomes 0 and 5000
    // becomes 4096.
    set->tilesInSet = std::clamp(num::saturatingCast<int>(declared), 0, kMaxTilesInSet);
    if (declared > kMaxTilesInSet) {
      log::warn("TileSets", "Tile set {} declares {} tiles; only {} are read.", set->setName, declared,
                kMaxTilesInSet);
    }
    // Tiles of the set named exactly "Bridges" get only their base file.
    const bool lettered = set->setName != "Bridges";
    for (int t = 1; t <= set->tilesInSet; ++t) {
      TileEntry entry;
      entry.owner = set.get();
      entry.index = t - 1;
      // Numbers are padded to at least two digits: "clear" gives "clear03" and "clear100".
      const std::string stem = fmt::format("{}{:02}", set->fileName, t);
      const std::string base = stem + std::string(extension);
      if (tmps.has(base)) {
        entry.files.push_back(base);
        // Variants must be contiguous: if a, b and d exist, only a and b are taken.
        for (char letter = 'a'; lettered && letter <= 'z'; ++letter) {
          std::string variant = stem + letter + std::string(extension);
          if (!tmps.has(variant)) break;
          entry.files.push_back(std::move(variant));
        }
      }
      // A tile without files is still added, because leaving it out would shift the number of
      // every later tile.
      set->entries.push_back(std::move(entry));
    }
    tileSets_.push_back(std::move(set));
    lastSection = n;
  }
  // Pointers are taken only now that the entry vectors have stopped growing, since growth would
  // move the entries. Sets of 2 and 3 tiles get numbers 0–1 and 2–4.
  for (const auto& set : tileSets_) {
    for (const TileEntry& entry : set->entries) orderedEntries_.push_back(&entry);
  }
  readAnimations(lastSection);
}

void TileSets::readAnimations(int lastTileSetSection) {
  if (lastTileSetSection < 0) return;
  const std::string lastName = fmt::format("TileSet{:04}", lastTileSetSection);
  bool afterTileSets = false;
  for (const IniSection* section : ini_.getOrderedSections()) {
    // Skips everything up to and including the last tile set section, so only sections after it in
    // the file can describe animations.
    if (!afterTileSets) {
      afterTileSets = text::equalsIgnoreCase(section->name(), lastName);
      continue;
    }
    for (const auto& set : tileSets_) {
      // The section name must equal the SetName exactly, case included. Sets that share a name all
      // receive the same animations.
      if (set->setName != section->name()) continue;
      for (TileEntry& entry : set->entries) {
        const std::string prefix = fmt::format("Tile{:02}", entry.index + 1);
        // Keys count from 1, so entry 0 reads "Tile01Anim". Without that key the entry is left
        // with no animation.
        if (!section->has(prefix + "Anim")) {
          log::warn("TileSets", "Missing anim \"{}Anim\" for tileset {}", prefix, set->setName);
          continue;
        }
        entry.animation = TileAnimation{section->getString(prefix + "Anim"),
                                        num::saturatingCast<int>(section->getNumber(prefix + "AttachesTo")),
                                        num::saturatingCast<int>(section->getNumber(prefix + "XOffset")),
                                        num::saturatingCast<int>(section->getNumber(prefix + "YOffset"))};
      }
    }
  }
}

const TileEntry* TileSets::getTile(int64_t tileNum) const {
  // The range check is done in 64 bits, so an oversized number can't wrap into a valid index.
  if (tileNum < 0 || tileNum >= static_cast<int64_t>(orderedEntries_.size())) return nullptr;
  return orderedEntries_[static_cast<size_t>(tileNum)];
}

std::shared_ptr<const TmpFile> TileSets::getTmpFile(const TileEntry& tile, const RandomPick& random) const {
  if (tile.files.empty() || !tmps_) return nullptr;
  const int last = static_cast<int>(tile.files.size()) - 1;
  // A tile with one file doesn't call random at all, so it consumes no random number. The clamp
  // keeps a picker that returns an out-of-range value inside the list.
  const int chosen = last == 0 ? 0 : std::clamp(random(0, last), 0, last);
  return tmps_->get(tile.files[static_cast<size_t>(chosen)]);
}

TileSets::TileImage TileSets::getTileImage(int64_t tileNum, int64_t subTile, const RandomPick& random) const {
  const TileEntry* tile = getTile(tileNum);
  std::shared_ptr<const TmpFile> tmp = tile ? getTmpFile(*tile, random) : nullptr;
  // Covers an unknown number, a tile without files and a file that can't be read.
  if (!tmp) throw TileSetError("TileNum " + std::to_string(tileNum) + " not found");
  if (subTile < 0 || subTile >= static_cast<int64_t>(tmp->images.size()) ||
      !tmp->images[static_cast<size_t>(subTile)]) {
    throw TileSetError("SubTile " + std::to_string(subTile) + " not found");
  }
  // Taken before tmp is moved into the result; the move hands over ownership and leaves the image
  // where it is.
  const TmpImage* image = &*tmp->images[static_cast<size_t>(subTile)];
  return {std::move(tmp), image};
}

int TileSets::getSetNum(int64_t tileNum) const {
  const TileEntry* tile = getTile(tileNum);
  if (!tile) throw TileSetError("Invalid tileNum " + std::to_string(tileNum));
  return tile->owner->setNumber;
}

// Adds up the sizes of the sets before setNum, then the index: with sets of 2 and 3 tiles, set 1
// and index 2 give 4. Nothing is range-checked, so the result may be a number getTile doesn't
// know.
int TileSets::getTileNumFromSet(int setNum, int index) const {
  int tiles = 0;
  for (const auto& set : tileSets_) {
    if (set->setNumber >= setNum) break;
    tiles += set->tilesInSet;
  }
  return tiles + index;
}

// The section is required even when a default is given. A missing key and a NaN value both yield
// the default, and a caller's default takes precedence over the built-in one for Medians.
std::optional<double> TileSets::getGeneralValue(std::string_view key,
                                                std::optional<double> defaultValue) const {
  const IniSection* general = ini_.getSection("General");
  if (!general) throw TileSetError("Missing [General] section in theater ini");
  if (!defaultValue && text::equalsIgnoreCase(key, "Medians")) defaultValue = kDefaultMedians;
  if (!general->has(key)) return defaultValue;
  const double value = general->getNumber(key, std::nan(""));
  if (std::isnan(value)) return defaultValue;
  return value;
}

bool TileSets::generalKeyHolds(int number, std::initializer_list<std::string_view> keys) const {
  for (std::string_view key : keys) {
    if (key.empty()) continue;
    const std::optional<double> value = getGeneralValue(key);
    // Compares as doubles, so a fractional value such as 12.5 matches no set.
    if (value && *value == number) return true;
  }
  return false;
}

bool TileSets::isLAT(int setNum) const {
  for (const LatPair& pair : kLatPairs) {
    if (generalKeyHolds(setNum, {pair.lat})) return true;
  }
  return false;
}

bool TileSets::isCLAT(int setNum) const {
  for (const LatPair& pair : kLatPairs) {
    if (generalKeyHolds(setNum, {pair.clat})) return true;
  }
  return false;
}

// Finds the pair whose transition key holds this set and returns the value of its ground key. The
// result is also −1 when that second key is absent.
int TileSets::getLAT(int clatSet) const {
  for (const LatPair& pair : kLatPairs) {
    if (generalKeyHolds(clatSet, {pair.clat}))
      return num::saturatingCast<int>(getGeneralValue(pair.lat).value_or(-1));
  }
  return -1;
}

// The reverse of getLAT, with the same −1 for no match or an absent key.
int TileSets::getCLATSet(int latSet) const {
  for (const LatPair& pair : kLatPairs) {
    if (generalKeyHolds(latSet, {pair.lat}))
      return num::saturatingCast<int>(getGeneralValue(pair.clat).value_or(-1));
  }
  return -1;
}

// A set doesn't connect to itself, and pairs outside the ban list do connect. If GreenTile is 10
// and ShorePieces 20, both (10, 20) and (20, 10) give false.
bool TileSets::canConnectTiles(int setA, int setB) const {
  if (setA == setB) return false;
  for (const ConnectionBan& ban : kConnectionBans) {
    if ((generalKeyHolds(setA, {ban.a}) && generalKeyHolds(setB, {ban.b})) ||
        (generalKeyHolds(setA, {ban.b}) && generalKeyHolds(setB, {ban.a}))) {
      return false;
    }
  }
  return true;
}

bool TileSets::isCliffTile(int64_t tileNum) const {
  const TileEntry* tile = getTile(tileNum);
  return tile && generalKeyHolds(tile->owner->setNumber, {"CliffSet", "WaterCliffs", "DestroyableCliffs"});
}

// The index counts from 0 but the INI values from 1, so index 0 matches BridgeTopLeft1=1. If
// several keys hold the same number, the earliest table row wins.
std::optional<BridgeHeadType> TileSets::getHighBridgeHeadType(int index) const {
  for (const BridgeHeadKeys& head : kBridgeHeads) {
    if (generalKeyHolds(index + 1, {head.keys[0], head.keys[1]})) return head.type;
  }
  return std::nullopt;
}

BridgeHeadType TileSets::getOppositeHighBridgeHeadType(BridgeHeadType type) {
  switch (type) {
    case BridgeHeadType::TopLeft:
      return BridgeHeadType::BottomRight;
    case BridgeHeadType::BottomRight:
      return BridgeHeadType::TopLeft;
    case BridgeHeadType::TopRight:
      return BridgeHeadType::BottomLeft;
    case BridgeHeadType::BottomLeft:
      return BridgeHeadType::TopRight;
    default:
      throw TileSetError("Middle bridge heads can't have opposites");
  }
}

// Tests the set first, because head numbers are positions within a bridge set and would match
// unrelated tiles elsewhere.
std::optional<BridgeHeadType> TileSets::highBridgeHeadOf(int64_t tileNum) const {
  const TileEntry* tile = getTile(tileNum);
  if (!tile || !generalKeyHolds(tile->owner->setNumber, {"BridgeSet", "WoodBridgeSet"})) return std::nullopt;
  return getHighBridgeHeadType(tile->index);
}

bool TileSets::isHighBridgeBoundaryTile(int64_t tileNum) const {
  const std::optional<BridgeHeadType> head = highBridgeHeadOf(tileNum);
  return head && isCornerHead(*head);
}

// Not the plain negation of the boundary test: a tile outside the bridge sets, or one with no
// head, is neither.
bool TileSets::isHighBridgeMiddleTile(int64_t tileNum) const {
  const std::optional<BridgeHeadType> head = highBridgeHeadOf(tileNum);
  return head && !isCornerHead(*head);
}

}  // namespace veldrun
