/*
 * Tests the path from a theater INI to usable tiles and palettes. TileSets numbers the tiles from
 * the INI, loadTileData then attaches files to those numbers, and TheaterManager ties this to
 * archives, palettes and an INI supplied by TheaterResources. The fakes create TMP files and
 * palettes from their names alone, so a wrong lookup shows up as a wrong value. Many expected
 * numbers follow from the INI text below, so a change to a TilesInSet value shifts the tile
 * numbers after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/log.h"
#include "engine/data/theater/theater_manager.h"

namespace veldrun {
namespace {

// TMP files that exist by name; each holds one 1 × 2 template whose cells say which file they came from.
class FakeTmpSource : public TmpSource {
 public:
  explicit FakeTmpSource(std::set<std::string> names) : names_(std::move(names)) {}
  bool has(const std::string& name) override { return names_.contains(name); }
  std::shared_ptr<const TmpFile> get(const std::string& name) override {
    if (!has(name)) return nullptr;
    auto tmp = std::make_shared<TmpFile>();
    tmp->width = 1, tmp->height = 2;
    // Only cell 0 gets an image. Cell 1 stays empty, which the sub-tile check further down relies
    // on.
    tmp->images.resize(2);
    tmp->images[0] = TmpImage{};
    // The name length serves as the fingerprint: clear01.tem has 11 characters and clear01a.tem
    // has 12.
    tmp->images[0]->terrainType = static_cast<int>(name.size());
    return tmp;
  }

 private:
  std::set<std::string> names_;
};

// The sets hold 3, 2, 1, 1, 1 and 3 tiles, so they start at tile numbers 0, 3, 5, 6, 7 and 8, and
// the last tile is 10. Values under [General] such as RoughTile are set numbers, while the
// Bridge... entries other than BridgeSet are one-based positions inside the bridge set. The
// [Pavement] section is matched to its set by SetName.
const char* kTheaterIni = R"(
[General]
RoughTile=3
ClearToRoughLat=4
PaveTile=1
PavedRoads=2
CliffSet=2
BridgeSet=5
BridgeTopLeft1=1
BridgeMiddle1=2
BridgeBottomRight2=3

[TileSet0000]
FileName=clear
SetName=Clear
TilesInSet=3

[TileSet0001]
FileName=pave
SetName=Pavement
TilesInSet=2

[TileSet0002]
FileName=cliff
SetName=Cliffs
TilesInSet=1

[TileSet0003]
FileName=rough
SetName=Rough
TilesInSet=1

[TileSet0004]
FileName=crough
SetName=ClearToRough
TilesInSet=1

[TileSet0005]
FileName=bridge
SetName=Bridges
TilesInSet=3

[TileSet0007]
FileName=unreached
SetName=Unreached
TilesInSet=9

[Pavement]
Tile01Anim=FLAG
Tile01AttachesTo=1
Tile01XOffset=-5
Tile01YOffset=12
)";

// Parsing the INI fixes the tile numbers, and loadTileData then looks for the files with the
// theater's extension. Callers keep tmps alive alongside the returned sets.
TileSets loadedTileSets(FakeTmpSource& tmps, const char* ini = kTheaterIni) {
  TileSets sets{IniFile(ini)};
  sets.loadTileData(tmps, ".tem");
  return sets;
}

// The gaps are deliberate test data: clear01b.tem is absent although clear01c.tem exists,
// clear03.tem is absent, and the bridge set has a lettered file that must not be picked up.
FakeTmpSource standardFiles() {
  return FakeTmpSource({"clear01.tem", "clear01a.tem", "clear01c.tem", "clear02.tem", "pave01.tem",
                        "cliff01.tem", "bridge01.tem", "bridge01a.tem", "bridge02.tem"});
}

TEST(TileSets, TileNumbersFilesAndVariants) {
  FakeTmpSource tmps = standardFiles();
  // The capture has to exist before the load, because the missing-animation warning is logged
  // during it.
  LogCapture capture;
  TileSets sets = loadedTileSets(tmps);
  ASSERT_EQ(sets.tileSets().size(), 6u);  // TileSet0006 is missing, so TileSet0007 is never read
  // This is the number of tiles, 3 + 2 + 1 + 1 + 1 + 3 = 11, and so one past the highest valid
  // tile number.
  EXPECT_EQ(sets.readMaxTileNum(), 11);
  EXPECT_EQ(sets.getTile(0)->files,
            (std::vector<std::string>{"clear01.tem", "clear01a.tem"}));  // no b ends the list
  EXPECT_TRUE(sets.getTile(2)->files.empty());  // clear03.tem is missing, the tile keeps its number
  EXPECT_EQ(sets.getTile(8)->files, (std::vector<std::string>{"bridge01.tem"}));  // Bridges take no letters
  EXPECT_EQ(sets.getTile(11), nullptr);
  EXPECT_EQ(sets.getSetNum(3), 1);
  EXPECT_THROW(sets.getSetNum(-1), TileSetError);
  EXPECT_EQ(sets.getTileNumFromSet(0), 0);
  EXPECT_EQ(sets.getTileNumFromSet(2), 5);
  // Set 5 starts at tile 8, and the offset 2 is added to that.
  EXPECT_EQ(sets.getTileNumFromSet(5, 2), 10);
  // Tile01 in the INI is the first tile of its set, and Pavement starts at 3. Tile 4 has no
  // Tile02Anim entry, which causes the warning checked below.
  ASSERT_TRUE(sets.getTile(3)->getAnimation());
  EXPECT_EQ(sets.getTile(3)->animation->name, "FLAG");
  EXPECT_EQ(sets.getTile(3)->animation->offsetX, -5);
  EXPECT_EQ(sets.getTile(3)->animation->offsetY, 12);
  EXPECT_TRUE(capture.contains("Missing anim \"Tile02Anim\" for tileset Pavement"));
}

// Numbering starts at TileSet0000 and stops at the first gap, so TileSet0001 alone yields nothing.
TEST(TileSets, NoFirstTileSetMeansNoTiles) {
  FakeTmpSource tmps = standardFiles();
  TileSets sets = loadedTileSets(tmps, "[General]\n[TileSet0001]\nFileName=x\nTilesInSet=2\n");
  EXPECT_TRUE(sets.tileSets().empty());
  EXPECT_EQ(sets.getTile(0), nullptr);
  EXPECT_THROW(sets.getTileImage(0, 0, pickFirst), TileSetError);
}

TEST(TileSets, TileImagePicksAFileAndChecksTheSubTile) {
  FakeTmpSource tmps = standardFiles();
  TileSets sets = loadedTileSets(tmps);
  EXPECT_EQ(sets.getTileImage(0, 0, pickFirst).image->terrainType, 11);  // clear01.tem
  // The picker receives an inclusive upper bound: returning max selects the last variant. A result
  // beyond it, such as 99, is clamped instead of failing.
  EXPECT_EQ(sets.getTileImage(0, 0, [](int, int max) { return max; }).image->terrainType,
            12);                                                                           // clear01a.tem
  EXPECT_EQ(sets.getTileImage(0, 0, [](int, int) { return 99; }).image->terrainType, 12);  // clamped
  try {
    sets.getTileImage(0, 1, pickFirst);  // an empty cell
    ADD_FAILURE();
  } catch (const TileSetError& e) {
    EXPECT_STREQ(e.what(), "SubTile 1 not found");
  }
  try {
    // Tile 2 has a number but no files, and asking for its image fails as if the number were
    // unknown.
    sets.getTileImage(2, 0, pickFirst);
    ADD_FAILURE();
  } catch (const TileSetError& e) {
    EXPECT_STREQ(e.what(), "TileNum 2 not found");
  }
}

TEST(TileSets, GeneralQueries) {
  FakeTmpSource tmps = standardFiles();
  TileSets sets = loadedTileSets(tmps);
  EXPECT_EQ(sets.getGeneralValue("RoughTile"), 3);
  // The test INI has no Medians key, so 71 is a built-in default, found whatever the letter case.
  // A key with neither an entry nor a default gives nullopt.
  EXPECT_EQ(sets.getGeneralValue("Medians"), 71);
  EXPECT_EQ(sets.getGeneralValue("medians"), 71);
  EXPECT_EQ(sets.getGeneralValue("Missing"), std::nullopt);
  // These queries take set numbers. RoughTile=3 and ClearToRoughLat=4 form a pair: getLAT goes
  // from the transition set 4 back to 3, getCLATSet goes the other way, and -1 means the set is
  // not a transition set.
  EXPECT_TRUE(sets.isLAT(3));
  EXPECT_FALSE(sets.isLAT(4));
  EXPECT_TRUE(sets.isCLAT(4));
  EXPECT_EQ(sets.getLAT(4), 3);
  EXPECT_EQ(sets.getLAT(3), -1);
  EXPECT_EQ(sets.getCLATSet(3), 4);
  EXPECT_FALSE(sets.canConnectTiles(1, 2));  // PaveTile with PavedRoads, both orders
  EXPECT_FALSE(sets.canConnectTiles(2, 1));
  // A set is not reported as connecting to itself.
  EXPECT_FALSE(sets.canConnectTiles(3, 3));
  EXPECT_TRUE(sets.canConnectTiles(0, 3));
  // Here the argument is a tile number, not a set number: tile 5 is the only tile of CliffSet 2,
  // and tile 4 still belongs to Pavement.
  EXPECT_TRUE(sets.isCliffTile(5));
  EXPECT_FALSE(sets.isCliffTile(4));
  // The argument is a zero-based position in the bridge set, so BridgeTopLeft1=1 answers for 0 and
  // BridgeBottomRight2=3 for 2.
  EXPECT_EQ(sets.getHighBridgeHeadType(0), BridgeHeadType::TopLeft);
  EXPECT_EQ(sets.getHighBridgeHeadType(2), BridgeHeadType::BottomRight);
  EXPECT_EQ(sets.getHighBridgeHeadType(5), std::nullopt);
  // These two take global tile numbers. The bridge set starts at 8, so 8 is position 0, the
  // top-left head, and 9 is position 1, a middle piece. Tile 0 is refused because it lies outside
  // the set, even though position 0 is a head.
  EXPECT_TRUE(sets.isHighBridgeBoundaryTile(8));
  EXPECT_TRUE(sets.isHighBridgeMiddleTile(9));
  EXPECT_FALSE(sets.isHighBridgeBoundaryTile(9));
  EXPECT_FALSE(sets.isHighBridgeBoundaryTile(0));
  EXPECT_EQ(TileSets::getOppositeHighBridgeHeadType(BridgeHeadType::TopRight), BridgeHeadType::BottomLeft);
  // Only heads have an opposite; a middle piece is an error.
  EXPECT_THROW(TileSets::getOppositeHighBridgeHeadType(BridgeHeadType::MiddleTlBr), TileSetError);
  TileSets noGeneral{IniFile("[TileSet0000]\nFileName=a\nTilesInSet=1\n")};
  // A missing [General] section throws, unlike a missing key inside an existing one.
  EXPECT_THROW(noGeneral.getGeneralValue("RoughTile"), TileSetError);
}

TEST(TheaterSettings, TablesPerEdition) {
  const TheaterSettings& snow = getTheaterSettings(EngineType::YurisRevenge, TheaterType::Snow);
  EXPECT_EQ(snow.theaterIni, "snowmd.ini");
  EXPECT_EQ(snow.mixes,
            (std::vector<std::string>{"isosnomd.mix", "snowmd.mix", "isosnow.mix", "snow.mix", "sno.mix"}));
  EXPECT_EQ(snow.newTheaterChar, 'A');
  EXPECT_EQ(snow.libPaletteName, "libsno.pal");
  EXPECT_EQ(getTheaterSettings(EngineType::RedAlert2, TheaterType::Urban).overlayPaletteName, "urban.pal");
  EXPECT_TRUE(supportsTheater(EngineType::YurisRevenge, TheaterType::Lunar));
  EXPECT_FALSE(supportsTheater(EngineType::RedAlert2, TheaterType::Lunar));
  try {
    // A theater that the edition lacks and an engine type without any table give different
    // messages.
    getTheaterSettings(EngineType::RedAlert2, TheaterType::Desert);
    ADD_FAILURE();
  } catch (const TheaterError& e) {
    EXPECT_STREQ(e.what(), "Unsupported theater \"Desert\" for engine \"RedAlert2\"");
  }
  try {
    getTheaterSettings(EngineType::TiberianSun, TheaterType::Temperate);
    ADD_FAILURE();
  } catch (const TheaterError& e) {
    EXPECT_STREQ(e.what(), "Unknown engineType \"TiberianSun\"");
  }
}

TEST(CustomPalette, CandidateNames) {
  using V = std::vector<std::string>;
  // A bare name tries the theater-specific file first and then the plain one. With ~~~ in the
  // name, the theater's letters replace the marker and no fallback follows. The name lib stays a
  // keyword in lower case, for the theater's own lib palette. Leading spaces and dots are dropped,
  // and a name with an extension keeps its letter case.
  EXPECT_EQ(customPaletteCandidates("anim", ".tem"), (V{"animtem.pal", "anim.pal"}));
  EXPECT_EQ(customPaletteCandidates("anim~~~.pal", ".sno"), (V{"animsno.pal"}));
  EXPECT_EQ(customPaletteCandidates("LIB", ".tem"), (V{"lib"}));
  EXPECT_EQ(customPaletteCandidates("  ..lib ", ".tem"), (V{"lib"}));
  EXPECT_EQ(customPaletteCandidates("  ", ".tem"), V{});
  EXPECT_EQ(customPaletteCandidates(" .Foo.PAL", ".tem"), (V{"Foo.PAL"}));
}

// Records mounts, unmounts and INI reads in log, so tests can compare their order. Palette
// requests are not logged.
class FakeResources : public TheaterResources {
 public:
  bool rulesAndArtLoaded() const override { return rulesLoaded; }
  bool hasGameResSource() const override { return true; }
  EngineType engineType() const override { return EngineType::YurisRevenge; }
  void mountTheaterArchives(const std::vector<std::string>& names) override {
    for (const std::string& name : names) log.push_back("+" + name);
  }
  void unmountTheaterArchives() override { log.push_back("-all"); }
  IniFile readIni(const std::string& name) override {
    log.push_back("ini " + name);
    return IniFile(kTheaterIni);
  }
  std::shared_ptr<const Palette> palette(const std::string& name) override {
    if (missing.contains(name)) return nullptr;
    // One object is kept per name, so tests can compare pointers to prove which palette a theater
    // holds. The missing check comes first and therefore also hides a palette created earlier.
    auto& palette = palettes[name];
    if (!palette)
      palette = std::make_shared<Palette>(Palette::fromColors({{static_cast<int>(name.size()), 0, 0}}));
    return palette;
  }
  TmpSource& tileFiles() override { return tmps; }

  bool rulesLoaded = true;
  std::set<std::string> missing;
  std::vector<std::string> log;
  std::map<std::string, std::shared_ptr<const Palette>> palettes;
  FakeTmpSource tmps = standardFiles();
};

TEST(TheaterManager, LoadsOncePerTypeAndMountsInOrder) {
  FakeResources resources;
  TheaterManager manager(resources);
  EXPECT_EQ(manager.getLastTheaterType(), std::nullopt);
  Theater& temperate = manager.loadTheater(TheaterType::Temperate);
  // The INI must be read after the mounts, since it may live inside one of those archives.
  EXPECT_EQ(resources.log, (std::vector<std::string>{"+isotemp.mix", "+isotemmd.mix", "+temperat.mix",
                                                     "+tem.mix", "ini temperatmd.ini"}));
  EXPECT_EQ(temperate.tileSets->readMaxTileNum(), 11);
  EXPECT_EQ(temperate.getPalette(PaletteType::Iso), resources.palettes["isotem.pal"]);
  EXPECT_EQ(temperate.getPalette(PaletteType::Default), resources.palettes["isotem.pal"]);
  EXPECT_EQ(temperate.getPalette(PaletteType::Anim), resources.palettes["anim.pal"]);
  EXPECT_EQ(temperate.getPalette(PaletteType::Custom, "lib"), resources.palettes["libtem.pal"]);
  // The first candidate, animtem.pal, exists in the fake, so anim.pal is not used.
  EXPECT_EQ(temperate.getPalette(PaletteType::Custom, "anim"), resources.palette("animtem.pal"));
  // Both candidates have to be missing before the lookup fails. The theater is already loaded
  // here, so custom palettes are looked up on request.
  resources.missing = {"ghosttem.pal", "ghost.pal"};
  try {
    temperate.getPalette(PaletteType::Custom, "ghost");
    ADD_FAILURE();
  } catch (const TheaterError& e) {
    EXPECT_STREQ(e.what(), "Custom palette \"ghost\" not found");
  }
  // The Custom type needs a palette name.
  EXPECT_THROW(temperate.getPalette(PaletteType::Custom), TheaterError);

  resources.log.clear();
  manager.unloadTheater(TheaterType::Temperate);
  EXPECT_EQ(resources.log, (std::vector<std::string>{"-all"}));
  manager.unloadTheater(TheaterType::Snow);  // not the active theater: nothing to unmount
  EXPECT_EQ(resources.log.size(), 1u);
  resources.log.clear();
  // The reference from the first load is still valid after the unload, because the manager keeps
  // the built theater.
  EXPECT_EQ(&manager.loadTheater(TheaterType::Temperate), &temperate);  // built once
  EXPECT_EQ(resources.log.size(), 4u);                                  // mounted again, INI not read again
  EXPECT_EQ(manager.getLastTheaterType(), TheaterType::Temperate);
}

TEST(TheaterManager, Failures) {
  FakeResources resources;
  TheaterManager manager(resources);
  struct Case {
    std::set<std::string> missing;
    const char* message;
  };
  const Case cases[] = {
      {{"isosno.pal"}, "Missing palette \"isosno.pal\""},
      {{"anim.pal"}, "Missing anim palette"},
      {{"libsno.pal"}, "Missing lib palette libsno.pal"},
  };
  for (const Case& c : cases) {
    // The set is replaced, not extended, so a pass lacks exactly one palette. The same manager is
    // reused, so a failed load must not be remembered as a loaded theater.
    resources.missing = c.missing;
    try {
      manager.loadTheater(TheaterType::Snow);
      ADD_FAILURE() << c.message;
    } catch (const TheaterError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  resources.rulesLoaded = false;
  EXPECT_THROW(manager.loadTheater(TheaterType::Snow), TheaterError);
}

}  // namespace
}  // namespace veldrun

namespace veldrun {
namespace {

// Names parse in any letter case. The values are bits that can be combined: All is 63 = 32 + 16 +
// 8 + 4 + 2 + 1, a mask and not a theater, so its name does not parse.
TEST(TheaterType, NamesAndBitValues) {
  EXPECT_EQ(parseTheaterType("NEWURBAN"), TheaterType::NewUrban);
  EXPECT_EQ(parseTheaterType("temperate"), TheaterType::Temperate);
  EXPECT_EQ(parseTheaterType("All"), std::nullopt);
  EXPECT_EQ(theaterTypeName(TheaterType::Desert), "Desert");
  EXPECT_EQ(static_cast<int>(TheaterType::Snow), 4);
  EXPECT_EQ(static_cast<int>(TheaterType::All), 63);
}

}  // namespace
}  // namespace veldrun
