/*
 * Runs the copying of an imported game's files into the engine's storage against a fake scheme
 * handler, a temporary folder and a fake host. Seeding asks the handler for manifest.json, fetches
 * the files it lists, stores them and leaves a sentinel file that later runs compare with. One
 * Seeding object keeps its storage, host and scheme across runs, so a test edits the scheme,
 * publishes again and seeds again to act out a later start. The last two tests check manifest
 * parsing, fingerprints and path encoding without any seeding.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/error.h"
#include "common/log.h"
#include "engine/bridge/game_res_manifest.h"
#include "engine/bridge/game_res_seeder.h"
#include "engine/bridge/scheme_fetch.h"
#include "engine/bridge/seed_sentinel.h"
#include "engine/data/vfs/real_file_system.h"
#include "fake_host.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;
using bridge::SeedResult;

// A gameres stand-in: files by decoded path, with every request remembered.
class FakeScheme final : public shell::SchemeHandler {
 public:
  std::map<std::string, std::string> files;
  std::string generation = "import-1";
  mutable std::vector<std::string> requests;
  int manifestStatus = 200;

  // Builds the manifest from the current files and generation and stores it among the files, where
  // handle finds it like any other. Changes made afterwards are not in the manifest until publish
  // runs again; one test relies on that to get a wrong size.
  void publish() {
    nlohmann::json manifest = {{"generation", generation}, {"files", nlohmann::json::array()}};
    for (const auto& [path, bytes] : files) {
      // Skips the manifest of an earlier call, which would otherwise list itself.
      if (path != "manifest.json") manifest["files"].push_back({{"path", path}, {"size", bytes.size()}});
    }
    files["manifest.json"] = manifest.dump();
  }

  shell::SchemeResponse handle(const shell::SchemeRequest& request) const override {
    // Kept as it came, before decoding, so that a test can check how the seeder encoded the path.
    requests.push_back(request.path);
    std::string decoded = decode(request.path);
    shell::SchemeResponse response;
    auto it = files.find(decoded);
    // A status set by the test wins over the stored manifest, even when there is none. Otherwise a
    // path that is not in the map gives 404, which for the manifest means there is no import.
    if (decoded == "manifest.json" && manifestStatus != 200) {
      response.status = manifestStatus;
    } else if (it == files.end()) {
      response.status = 404;
    } else {
      response.status = 200;
      response.body = shell::ResponseBody::fromText(it->second);
    }
    return response;
  }

 private:
  static std::string decode(std::string_view path) {
    std::string out;
    // Starts after the leading slash, since the keys of the map have none.
    for (size_t i = path.starts_with('/') ? 1 : 0; i < path.size(); ++i) {
      // Turns "%20" into a space: the two digits are read as base 16, and i moves on by two here
      // and by one in the loop. A "%" without two characters after it is copied as it is.
      if (path[i] == '%' && i + 2 < path.size()) {
        out.push_back(static_cast<char>(std::stoi(std::string(path.substr(i + 1, 2)), nullptr, 16)));
        i += 2;
      } else {
        out.push_back(path[i]);
      }
    }
    return out;
  }
};

// One storage folder with its host and scheme, ready to be seeded any number of times. storageDir
// must be declared before storage, which is built from its path.
struct Seeding {
  testing::TempDir storageDir;
  RealFileSystemDir storage{storageDir.path()};
  testing::FakeHost host;
  FakeScheme scheme;

  Seeding() {
    scheme.files = {
        {"ra2.mix", "ra2"}, {"language.mix", "lang"}, {"multi.mix", "multi"}, {"Maps/a b#1.map", "map"}};
    scheme.publish();
  }
  SeedResult seed() { return bridge::seedGameResources(scheme, storage, host); }
  std::string stored(const std::string& path) const { return testing::readTestFile(storageDir / path); }
};

TEST(GameResSeeder, NoImportMeansNothingHappens) {
  Seeding s;
  // This also removes the published manifest, so the request for it gets 404. That is the ordinary
  // case of no import and must not throw.
  s.scheme.files.clear();
  LogCapture log;
  SeedResult result = s.seed();
  EXPECT_FALSE(result.manifestFound);
  EXPECT_TRUE(fs::is_empty(s.storageDir.path()));
  EXPECT_TRUE(
      log.contains("No user or bundled game-resource mount; continuing with normal resource selection"));
  EXPECT_EQ(s.host.restarts, 0);
  // Any status that is neither success nor 404 should be reported; 500 stands for these here.
  s.scheme.manifestStatus = 500;
  try {
    s.seed();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Shell game-resource manifest failed (500)");
  }
}

TEST(GameResSeeder, SeedsOnceAndRestartsOncePerSession) {
  Seeding s;
  LogCapture log;
  SeedResult first = s.seed();
  EXPECT_EQ(first.files, 4u);
  EXPECT_EQ(first.written, 4u);
  EXPECT_TRUE(first.restartRequested);
  EXPECT_EQ(s.stored("ra2.mix"), "ra2");
  // The game's "Maps" folder is stored as "game-maps", apart from the engine's own "maps".
  EXPECT_EQ(s.stored("game-maps/a b#1.map"), "map");
  EXPECT_EQ(s.host.preferences["_r_gameRes"], "2");
  EXPECT_TRUE(fs::exists(s.storageDir / ".ra2-shell-seed-sentinel.json"));
  // The file with a space and "#" was asked for with its segments encoded.
  EXPECT_NE(std::find(s.scheme.requests.begin(), s.scheme.requests.end(), "/Maps/a%20b%231.map"),
            s.scheme.requests.end());

  // Neither the generation nor the files changed, so nothing is written again.
  SeedResult second = s.seed();
  EXPECT_TRUE(second.alreadySeeded);
  EXPECT_EQ(second.written, 0u);
  EXPECT_TRUE(log.contains("Game-resource bundle is already seeded; skipping resource copy"));

  // A new import generation copies everything again, but start-up restarts only once per session.
  s.scheme.generation = "import-2";
  s.scheme.publish();
  SeedResult third = s.seed();
  EXPECT_EQ(third.written, 4u);
  // The host is the same object as in the first run and still holds its session flags, so the
  // restart count stays at 1 although four files were written.
  EXPECT_FALSE(third.restartRequested);
  EXPECT_EQ(s.host.restarts, 1);
  EXPECT_TRUE(s.host.overlays.back() == std::nullopt);
}

TEST(GameResSeeder, StaleFilesGoAndUnsafeSentinelPathsAreSkipped) {
  Seeding s;
  s.seed();
  // The sentinel in storage still lists the map while the new manifest does not, which makes the
  // stored copy stale. The new generation keeps the run from being skipped.
  s.scheme.files.erase("Maps/a b#1.map");
  s.scheme.generation = "import-2";
  s.scheme.publish();
  // Someone edited the sentinel to point outside storage.
  testing::TempDir outside;
  std::ofstream(outside / "victim.txt") << "keep";
  nlohmann::json sentinel = nlohmann::json::parse(s.stored(".ra2-shell-seed-sentinel.json"));
  // Climbs out of the storage folder and down into the other temporary folder. If stale entries
  // were deleted without checking the path, victim.txt could be lost.
  sentinel["files"].push_back(
      {{"path", "../" + outside.path().filename().string() + "/victim.txt"}, {"size", 4}});
  // Names the dropped map a second time, in upper case and with a backslash. The run must still
  // finish and the map must be gone.
  sentinel["files"].push_back({{"path", "MAPS\\A B#1.MAP"}, {"size", 3}});
  s.storage.writeFile(VirtualFile::fromBytes(sentinel.dump(), ".ra2-shell-seed-sentinel.json"));
  LogCapture log;
  s.seed();
  EXPECT_FALSE(fs::exists(s.storageDir / "game-maps/a b#1.map"));
  EXPECT_TRUE(fs::exists(outside / "victim.txt"));
  EXPECT_TRUE(log.contains("Ignoring the unsafe path"));
  // A file the new manifest still lists survives the removal of stale ones.
  EXPECT_TRUE(fs::exists(s.storageDir / "ra2.mix"));
}

// Game files in folders the engine uses itself are stored under other names: "Maps" goes to
// "game-maps", and "replays" and "mods" go below "game-folders". A game folder that is itself
// called "game-maps" also moves below "game-folders", so it can't mix with the renamed maps.
// "Taunts" clashes with nothing and keeps its name.
TEST(GameResSeeder, TheGameFoldersOwnEngineNamedFoldersAreKeptApart) {
  Seeding s;
  // The engine's own folders already hold the user's map and a replay.
  testing::writeTestFile(s.storageDir / "maps" / "a b#1.map", "the user's map");
  testing::writeTestFile(s.storageDir / "replays" / "r.rpl", "the user's replay");
  s.scheme.files["replays/r.rpl"] = "the game's replay";
  s.scheme.files["mods/m/rulesmd.ini"] = "[General]";
  s.scheme.files["game-maps/odd.txt"] = "a folder named like ours";
  s.scheme.files["Taunts/tau1.wav"] = "taunt";
  s.scheme.publish();
  s.seed();
  struct Case {
    const char* stored;
    const char* content;
  };
  for (const Case& c :
       {Case{"maps/a b#1.map", "the user's map"}, Case{"replays/r.rpl", "the user's replay"},
        Case{"game-maps/a b#1.map", "map"}, Case{"game-folders/replays/r.rpl", "the game's replay"},
        Case{"game-folders/mods/m/rulesmd.ini", "[General]"},
        Case{"game-folders/game-maps/odd.txt", "a folder named like ours"},
        Case{"Taunts/tau1.wav", "taunt"}}) {
    EXPECT_EQ(s.stored(c.stored), c.content) << c.stored;
  }
  // The game's custom map is a loose file the map list scans; its other such folders are not.
  RealFileSystem rfs;
  // Looks at the same folder through a file system of its own, to see what the engine would list
  // from it.
  rfs.addRootDirectoryHandle(std::make_shared<RealFileSystemDir>(s.storageDir.path()));
  std::vector<std::string> loose;
  for (const RfsEntry& entry : rfs.listRfsFileEntries()) loose.push_back(entry.path);
  EXPECT_NE(std::find(loose.begin(), loose.end(), "game-maps/a b#1.map"), loose.end());
  for (const std::string& path : loose) EXPECT_FALSE(path.starts_with("game-folders/")) << path;

  // The next import lacks the game's map and replay: they go, the user's stay.
  s.scheme.files.erase("Maps/a b#1.map");
  s.scheme.files.erase("replays/r.rpl");
  s.scheme.generation = "import-2";
  s.scheme.publish();
  s.seed();
  // Stale files are removed under the names they were stored by. Deleting by the manifest's path
  // would hit "replays/r.rpl", which is the user's.
  EXPECT_FALSE(fs::exists(s.storageDir / "game-maps/a b#1.map"));
  EXPECT_FALSE(fs::exists(s.storageDir / "game-folders/replays/r.rpl"));
  EXPECT_EQ(s.stored("maps/a b#1.map"), "the user's map");
  EXPECT_EQ(s.stored("replays/r.rpl"), "the user's replay");
}

TEST(GameResSeeder, IncompleteOrWrongImportsFailClearly) {
  Seeding s;
  s.scheme.files.erase("multi.mix");
  s.scheme.publish();
  // Left over from an earlier complete import. Seeding without multi.mix must take it away again,
  // or the engine would go on as if the resources were there.
  s.host.preferences["_r_gameRes"] = "2";
  LogCapture log;
  s.seed();
  EXPECT_FALSE(s.host.preferences.contains("_r_gameRes"));
  EXPECT_TRUE(log.contains("missing multi.mix. The game-resource chooser will remain available."));

  // A file whose bytes differ from the manifest's size is not taken.
  Seeding wrong;
  // There is no publish after this, on purpose: the manifest keeps the 3 bytes of "ra2" while the
  // handler now sends the 9 bytes of "truncated".
  wrong.scheme.files["ra2.mix"] = "truncated";
  try {
    wrong.seed();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Native game resource \"ra2.mix\" has 9 bytes; the manifest lists 3");
  }
  Seeding unsafe;
  // Published, so the manifest itself names a path outside storage. The check below looks in the
  // parent folder, where the file would have landed.
  unsafe.scheme.files["../evil.mix"] = "x";
  unsafe.scheme.publish();
  EXPECT_THROW(unsafe.seed(), Error);
  EXPECT_FALSE(fs::exists(unsafe.storageDir.path().parent_path() / "evil.mix"));
}

// The canonical text has a fixed order of keys and sorts the files by path, so a and b give the
// same fingerprint although their JSON differs. In c a single size changes from 2 to 3, and the
// fingerprint with it.
TEST(GameResManifest, FingerprintIgnoresOrderButNotSizes) {
  auto manifest = [](std::string json) { return *bridge::parseSeedManifest(json); };
  bridge::SeedManifest a =
      manifest(R"({"generation":"g","files":[{"path":"b.mix","size":2},{"path":"a.mix","size":1}]})");
  bridge::SeedManifest b =
      manifest(R"({"files":[{"path":"a.mix","size":1},{"path":"b.mix","size":2}],"generation":"g"})");
  bridge::SeedManifest c =
      manifest(R"({"generation":"g","files":[{"path":"a.mix","size":1},{"path":"b.mix","size":3}]})");
  EXPECT_EQ(bridge::manifestFingerprint(a), bridge::manifestFingerprint(b));
  EXPECT_NE(bridge::manifestFingerprint(a), bridge::manifestFingerprint(c));
  EXPECT_EQ(
      bridge::canonicalManifestText(a),
      R"({"version":1,"generation":"g","files":[{"path":"a.mix","size":1},{"path":"b.mix","size":2}]})");
  EXPECT_EQ(bridge::manifestFingerprint(a).size(), 64u);
  // Covers text that is not JSON, files that are no array, an empty path, and a negative, a
  // fractional and a huge size. The last is 2 to the power of 53, from where a double can no
  // longer tell every integer from its neighbour.
  for (const char* invalid :
       {"not json", R"({"files":{}})", R"({"files":[{"path":"","size":1}]})",
        R"({"files":[{"path":"a","size":-1}]})", R"({"files":[{"path":"a","size":1.5}]})",
        R"({"files":[{"path":"a","size":9007199254740992}]})"}) {
    EXPECT_FALSE(bridge::parseSeedManifest(invalid).has_value()) << invalid;
  }
}

// The slashes between segments stay, while a space, "#", "?" and "%" inside them are encoded.
// Other text goes byte by byte from its UTF-8 form, so the one letter "Ü" becomes "%C3%9C".
TEST(SchemeFetch, EverySegmentIsPercentEncoded) {
  EXPECT_EQ(bridge::encodeResourcePath("Maps/a b#1?x%.map"), "/Maps/a%20b%231%3Fx%25.map");
  EXPECT_EQ(bridge::encodeResourcePath("tok-1/Über.ini"), "/tok-1/%C3%9Cber.ini");
}

}  // namespace
}  // namespace veldrun
