// Map list files, map manifests, titles and the discovery of maps.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/io_errors.h"
#include "engine/data/map_list/map_file_loader.h"
#include "engine/data/map_list/map_list_loader.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/mem_archive.h"

namespace veldrun {
namespace {

// The third name is in mixed case so that a list entry spelled "navalwar" shows that mode names
// are matched without regard to case. The manifests below hold the numeric ids, not the names.
const std::vector<MapGameMode> kModes = {{1, "standard"}, {2, "teamgame"}, {3, "NavalWar"}};

// Takes the name first, the reverse of fromBytes, which wants the contents first.
VirtualFile fileOf(const std::string& name, const std::string& text) {
  return VirtualFile::fromBytes(text, name);
}

TEST(MapManifest, FromListSections) {
  // The three sections differ in which keys they leave out, so each one exercises another default.
  IniFile ini(
      "[A]\nDescription=DESC:MP03T4\nMaxPlayers=4\nGameModes=Standard, navalwar\nGameMode=teamgame\n"
      "[B]\nDescription=NOSTR:Arena\nGameModes=\nGameMode=standard\nFile=Maps\\Custom B.MPR\n"
      "[C]\nDescription=Arena\nGameMode=teamgame\n");
  MapManifest a = MapManifest::fromIni(*ini.getSection("A"), kModes);
  // With no File key the section name gives the file name, lowercased and with ".map" added: A
  // becomes a.map. "Standard, navalwar" becomes ids 1 and 3, and the GameMode=teamgame beside it
  // is ignored because GameModes is present. The manifest is official although the section has no
  // such key.
  EXPECT_EQ(a, (MapManifest{"a.map", "DESC:MP03T4", 4, true, {1, 3}}));
  MapManifest b = MapManifest::fromIni(*ini.getSection("B"), kModes);
  // An explicit File keeps its letter case and extension; only the backslash is turned into a
  // slash.
  EXPECT_EQ(b.fileName, "Maps/Custom B.MPR");
  EXPECT_EQ(b.uiName, "NOSTR:Arena");
  EXPECT_TRUE(b.gameModes.empty());  // GameModes= present but empty wins over GameMode
  // A description without a label prefix is literal text, so it gets "NOSTR:" in front.
  // "DESC:MP03T4" and "NOSTR:Arena" above already have a prefix and stay as they are.
  EXPECT_EQ(MapManifest::fromIni(*ini.getSection("C"), kModes).uiName, "NOSTR:Arena");
  // Without a GameModes key the single GameMode is used, here teamgame with id 2.
  EXPECT_EQ(MapManifest::fromIni(*ini.getSection("C"), kModes).gameModes, std::vector<int>{2});
}

TEST(MapManifest, FromMapFilesReadsOnlyBasicAndWaypoints) {
  std::string text =
      "[Basic]\nName=Arena\nOfficial=yes\nGameMode=teamgame,standard\n"
      "[Waypoints]\n0=1\n1=1\n2=1\n3=1\n4=1\n5=1\n6=1\n7=1\n98=1\n"
      "[IsoMapPack5]\n1=not even decoded\n";
  // Nine waypoints are present but the manifest has 8 slots: 0 to 7 count as start positions and
  // 98 does not. The mode ids come back as 1, 2 although the file names teamgame first.
  MapManifest manifest = MapManifest::fromMapFile(fileOf("Maps\\arena.map", text), kModes);
  EXPECT_EQ(manifest, (MapManifest{"Maps/arena.map", "NOSTR:Arena", 8, true, {1, 2}}));
  // Everything optional is missing here. The title falls back to the file name without its
  // extension, no waypoints means no slots, and the mode defaults to standard.
  MapManifest unnamed = MapManifest::fromMapFile(fileOf("dune.mpr", "[Basic]\nAuthor=x\n"), kModes);
  EXPECT_EQ(unnamed.uiName, "NOSTR:dune");
  EXPECT_EQ(unnamed.maxSlots, 0);
  EXPECT_FALSE(unnamed.official);
  EXPECT_EQ(unnamed.gameModes, std::vector<int>{1});
  try {
    MapManifest::fromMapFile(fileOf("x.map", "[Map]\nSize=1\n"), kModes);
    // Reached only if nothing was thrown; without it the test would pass silently when the error
    // is missing.
    ADD_FAILURE();
  } catch (const MapListError& e) {
    EXPECT_STREQ(e.what(), "Map \"x.map\" is missing the [Basic] section content");
  }
  // The text contains "[Basic]" in the middle of a line, so a plain substring search would wrongly
  // accept it. The section header has to begin its line.
  EXPECT_THROW(MapManifest::fromMapFile(fileOf("x.map", "Title [Basic] in a comment\n"), kModes),
               MapListError);
}

TEST(MapManifest, FullTitlesCarryThePlayerCount) {
  Strings strings;
  strings.setValue("DESC:Four", "(4) Rivers");
  // Each case is label, slot count and expected title. A range from 2 is added, so 8 slots give
  // "(2-8)", while 2 slots give just "(2)". A title that already shows a count such as "(4)" or
  // "(2-6)" is left alone, but "(2026)" is no player count and still gets "(2-4)". The literals
  // are split before the digit 3 because a \x escape would otherwise swallow it.
  const std::tuple<std::string, int, std::string> cases[] = {
      {"NOSTR:Arena", 8, "Arena (2-8)"},
      {"NOSTR:Duel", 2, "Duel (2)"},
      {"DESC:Four", 4, "(4) Rivers"},
      {"NOSTR:Lakes (2-6)", 6, "Lakes (2-6)"},
      {"NOSTR:\xEF\xBC\x88"
       "3\xEF\xBC\x89 Wide",
       3,
       "\xEF\xBC\x88"
       "3\xEF\xBC\x89 Wide"},
      {"NOSTR:Year (2026)", 4, "Year (2026) (2-4)"},
  };
  for (const auto& [label, slots, expected] : cases) {
    MapManifest manifest{"m.map", label, slots, true, {}};
    EXPECT_EQ(manifest.getFullMapTitle(strings), expected) << label;
  }
}

TEST(MapList, ListFilesAreUniqueByFileName) {
  MapList list(kModes);
  // Entries 1 and 3 name the same map in different case, so three lines give two manifests.
  list.addFromIni(
      IniFile("[MultiMaps]\n1=Arena\n2=Dune\n3=arena\n[Arena]\nDescription=One\nMaxPlayers=2\n"
              "[Dune]\nDescription=Two\n"));
  ASSERT_EQ(list.getAll().size(), 2u);
  // Differs from the listed arena.map only in case, so it replaces that entry instead of adding a
  // third.
  list.add({"ARENA.map", "NOSTR:Later", 4, false, {}});
  ASSERT_EQ(list.getAll().size(), 2u);
  EXPECT_EQ(list.getAll()[0].uiName, "NOSTR:Later");  // first place, last data
  EXPECT_EQ(list.getByName("arena.MAP")->maxSlots, 4);
  // An unknown name gives a null pointer, not an exception, so callers must check before using the
  // result.
  EXPECT_EQ(list.getByName("../x"), nullptr);
  MapList other(kModes);
  other.add({"alpha.map", "NOSTR:Alpha", 2, false, {}});
  list.mergeWith(other);
  list.sortByName();
  EXPECT_EQ(list.getAll().front().fileName, "alpha.map");

  // A list without [MultiMaps] is an error, not an empty list.
  EXPECT_THROW(list.addFromIni(IniFile("[Other]\n")), MapListError);
  try {
    list.addFromIni(IniFile("[MultiMaps]\n1=Missing\n"));
  } catch (const MapListError& e) {
    EXPECT_STREQ(e.what(), "Invalid map list. Missing [Missing] section.");
  }
  // The three are alpha, arena and dune: neither of the failed lists above left an entry behind.
  EXPECT_EQ(list.getAll().size(), 3u);
}

// An installation held in memory: mounted archives plus loose files.
class FakeContent : public MapContentSource {
 public:
  VirtualFileSystem vfsStore;
  std::map<std::string, std::string> loose;  // exact path -> text
  // The two counters record how often a loader asks for deferred mounts, not how often something
  // was mounted.
  int deferredExtraMounts = 0;
  int deferredMapMounts = 0;
  // Tests fill this archive up front, but its files are invisible in vfsStore until
  // mountDeferredMapArchives is called.
  std::shared_ptr<MemArchive> mapArchive = std::make_shared<MemArchive>();

  const VirtualFileSystem& vfs() const override { return vfsStore; }
  void mountDeferredExtraArchives() override { ++deferredExtraMounts; }
  void mountDeferredMapArchives() override {
    // The post-increment counts each call while only the first one mounts, so repeated requests do
    // not add the same archive twice.
    if (deferredMapMounts++ == 0) {
      vfsStore.addArchive(mapArchive, "Maps/Pack.MMX",
                          ArchiveDescriptorFields::ofLayer(ResourceLayer::MapOverride));
    }
  }
  std::vector<LooseFile> looseFiles() const override {
    std::vector<LooseFile> files;
    for (const auto& [path, text] : loose) files.push_back({path, path});
    return files;
  }
  // Matches the exact path, case included, unlike findLooseFile. A path that is not there throws
  // instead of giving an empty file.
  VirtualFile openLooseFile(std::string_view path) const override {
    auto it = loose.find(std::string(path));
    if (it == loose.end()) throw FileNotFoundError("gone");
    return fileOf(it->first, it->second);
  }
  // Accepts either the bare file name or the whole path, ignoring case. If several paths end in
  // the same name, the first in the map's path order is returned.
  std::optional<VirtualFile> findLooseFile(std::string_view name) const override {
    for (const auto& [path, text] : loose) {
      if (text::equalsIgnoreCase(gamePathLeaf(path), name) || text::equalsIgnoreCase(path, name)) {
        return fileOf(path, text);
      }
    }
    return std::nullopt;
  }
};

// Three waypoints give 3 slots, which differs from the 4 in the list file below, so the slot count
// tells which source a manifest came from.
const char* kMapText = "[Basic]\nName=Loose\n[Waypoints]\n0=1\n1=2\n2=3\n";

TEST(MapListLoader, BaseListThenArchivesAndLooseMaps) {
  FakeContent content;
  auto engine = std::make_shared<MemArchive>();
  engine->addFile("missionsmd.pkt", fileOf("missionsmd.pkt",
                                           "[MultiMaps]\n1=Arena\n[Arena]\nDescription=DESC:Arena\n"
                                           "MaxPlayers=4\nGameMode=standard\n"));
  content.vfsStore.addArchive(engine, "engine-resources");
  // This list sits in the deferred archive, so its map is expected in the populated list but not
  // in the base list.
  content.mapArchive->addFile("maps/pack.pkt",
                              fileOf("pack.pkt", "[MultiMaps]\n1=Packed\n[Packed]\nDescription=P\n"));
  content.loose = {{"Maps/arena.map", kMapText},          // listed: reused
                   {"Maps/zeta.map", kMapText},           // discovered
                   {"Maps/beta.mpr", kMapText},           // discovered
                   {"Missions/secret.map", kMapText},     // excluded by the profile
                   {"Maps/broken.map", "no basic here"},  // skipped with a warning
                   {"Maps/extra.pkt", "[MultiMaps]\n1=X\n[X]\nDescription=X\n"},
                   {"readme.txt", "ignored"}};
  GameProfile profile = gameProfile("yr");
  profile.nonMultiplayerMapRoots = {"Missions"};
  MapListLoader loader(content, profile, kModes);

  LogCapture log;
  MapList base = loader.createBaseMapList();
  ASSERT_EQ(base.getAll().size(), 1u);
  EXPECT_EQ(base.getAll()[0].uiName, "DESC:Arena");

  // The base list supplies arena.map, pack.pkt supplies packed.map, the loose maps supply beta and
  // zeta, and the loose extra.pkt supplies x.map. The broken and excluded maps do not appear.
  MapList full = loader.populateMapList(&base);
  std::vector<std::string> names;
  for (const MapManifest& m : full.getAll()) names.push_back(m.fileName);
  // Discoveries come after the listed maps, sorted by file name.
  EXPECT_EQ(names,
            (std::vector<std::string>{"arena.map", "packed.map", "Maps/beta.mpr", "Maps/zeta.map", "x.map"}));
  // The loose arena.map would give 3 slots; 4 shows that a listed map is not read again from its
  // file.
  EXPECT_EQ(full.getByName("arena.map")->maxSlots, 4);  // the list file's data
  EXPECT_EQ(full.getByName("Maps/zeta.map")->maxSlots, 3);
  EXPECT_EQ(content.deferredExtraMounts, 1);
  EXPECT_EQ(content.deferredMapMounts, 1);
  // Reused is arena, parsed are beta and zeta, excluded is the one under Missions. The broken map
  // is in none of these counts and gets its own warning below.
  EXPECT_TRUE(
      log.contains("[Engine] Map discovery reused 1 catalog entries, parsed 2 uncatalogued maps, and "
                   "excluded 1 non-multiplayer files."));
  EXPECT_TRUE(
      log.contains("[Engine] Couldn't read file \"Maps/broken.map\" from RFS: Map \"Maps/broken.map\" is "
                   "missing the [Basic] section content"));

  // A missing list file is not fatal: it is logged and the base list stays empty. The list name
  // depends on the profile, missions.pkt here and missionsmd.pkt above.
  FakeContent empty;
  MapListLoader emptyLoader(empty, gameProfile("ra2"), kModes);
  EXPECT_TRUE(emptyLoader.createBaseMapList().getAll().empty());
  EXPECT_TRUE(log.contains("[Engine] Map list file \"missions.pkt\" not found, skipping"));
}

TEST(MapFileLoader, LooseCopiesWinOverArchives) {
  FakeContent content;
  // Both maps are in the archive, but only arena also has a loose copy, so the text read back
  // tells which source was used.
  content.mapArchive->addFile("duel.map", fileOf("duel.map", "archive"));
  content.mapArchive->addFile("arena.map", fileOf("arena.map", "archive"));
  content.loose = {{"Maps/arena.map", "loose"}};
  MapFileLoader loader(content);
  // The bare name finds Maps/arena.map because loose files are also matched by their last path
  // part.
  EXPECT_EQ(loader.open("arena.map").readAsString(), "loose");
  EXPECT_EQ(loader.open("DUEL.map").readAsString(), "archive");
  // Two opens made two mount requests; the fake mounted the archive on the first of them only.
  EXPECT_EQ(content.deferredMapMounts, 2);
  try {
    loader.open("none.map");
    ADD_FAILURE();
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Map \"none.map\" not found in imported game resources");
  }
}

}  // namespace
}  // namespace veldrun
