// TileSets: the numbered tile sets of a theater INI, their TMP files with
// lettered variants and animations, the global tile numbers maps use, and the
// [General] queries (ground transitions, connections, cliffs, bridge heads).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/formats/tmp/tmp_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(TileSetError, Error, "Tile set error");

// The theater's TMP files by name, decoded on first use.
class TmpSource {
 public:
  virtual ~TmpSource() = default;
  virtual bool has(const std::string& name) = 0;
  // Null when the file is missing or unreadable.
  virtual std::shared_ptr<const TmpFile> get(const std::string& name) = 0;
};

// Called with inclusive bounds (0, count − 1); returns the chosen index.
using RandomPick = std::function<int(int min, int max)>;
// Always the base file: what the simulation and the radar use.
int pickFirst(int min, int max);

struct TileAnimation {
  std::string name;
  int subTile = 0;
  int offsetX = 0;
  int offsetY = 0;
};

struct TileSet;

struct TileEntry {
  const TileSet* owner = nullptr;
  int index = 0;                   // position within the set
  std::vector<std::string> files;  // base file, then its lettered variants
  std::optional<TileAnimation> animation;

  const std::optional<TileAnimation>& getAnimation() const { return animation; }
};

struct TileSet {
  int setNumber = 0;
  std::string fileName;
  std::string setName;
  int tilesInSet = 0;
  std::vector<TileEntry> entries;
};

enum class BridgeHeadType {
  TopLeft = 0,
  BottomRight = 1,
  TopRight = 2,
  BottomLeft = 3,
  MiddleTlBr = 4,
  MiddleTrBl = 5
};

class TileSets {
 public:
  // The most tiles one set may declare (larger counts are cut, with a warning).
  static constexpr int kMaxTilesInSet = 4096;

  explicit TileSets(IniFile theaterIni);
  TileSets(const TileSets&) = delete;
  TileSets& operator=(const TileSets&) = delete;
  TileSets(TileSets&&) = default;

  // Reads the sets, finds their files through `tmps` (kept for later lookups)
  // and reads the animations.
  void loadTileData(TmpSource& tmps, std::string_view extension);

  const std::vector<std::unique_ptr<TileSet>>& tileSets() const { return tileSets_; }
  const std::vector<const TileEntry*>& orderedEntries() const { return orderedEntries_; }
  int readMaxTileNum() const { return static_cast<int>(orderedEntries_.size()); }

  // Null for an unknown tile number.
  const TileEntry* getTile(int64_t tileNum) const;
  // One of the tile's files, chosen by `random`; null for a tile without files.
  std::shared_ptr<const TmpFile> getTmpFile(const TileEntry& tile, const RandomPick& random) const;
  // Throws TileSetError "TileNum N not found" / "SubTile N not found".
  struct TileImage {
    std::shared_ptr<const TmpFile> file;  // keeps `image` alive
    const TmpImage* image = nullptr;
  };
  TileImage getTileImage(int64_t tileNum, int64_t subTile, const RandomPick& random) const;

  // Throws TileSetError "Invalid tileNum N".
  int getSetNum(int64_t tileNum) const;
  int getTileNumFromSet(int setNum, int index = 0) const;
  // A number of [General]; Medians defaults to 71. Throws TileSetError
  // "Missing [General] section in theater ini".
  std::optional<double> getGeneralValue(std::string_view key, std::optional<double> defaultValue = {}) const;

  bool isLAT(int setNum) const;
  bool isCLAT(int setNum) const;
  int getLAT(int clatSet) const;  // −1 when not a CLAT set
  int getCLATSet(int latSet) const;
  bool canConnectTiles(int setA, int setB) const;
  bool isCliffTile(int64_t tileNum) const;
  std::optional<BridgeHeadType> getHighBridgeHeadType(int index) const;
  // Throws TileSetError "Middle bridge heads can't have opposites".
  static BridgeHeadType getOppositeHighBridgeHeadType(BridgeHeadType type);
  bool isHighBridgeBoundaryTile(int64_t tileNum) const;
  bool isHighBridgeMiddleTile(int64_t tileNum) const;

 private:
  // True when one of the [General] keys (blank ones skipped) holds `number`
  // (a set number, or a bridge head's tile number counted from 1).
  bool generalKeyHolds(int number, std::initializer_list<std::string_view> keys) const;
  // The head kind of a tile of a bridge set; nothing for other tiles.
  std::optional<BridgeHeadType> highBridgeHeadOf(int64_t tileNum) const;
  void readAnimations(int lastTileSetSection);

  IniFile ini_;
  TmpSource* tmps_ = nullptr;
  std::vector<std::unique_ptr<TileSet>> tileSets_;
  std::vector<const TileEntry*> orderedEntries_;
};

}  // namespace veldrun
