// `veldrun mods install-catalogue` and `mods update` against an HTTPS server
// the test runs on the loopback interface: what a server gets wrong is
// refused, leaving nothing behind, and an update that fails midway keeps
// the installed version.
#include <fmt/format.h>

#include "cli/mods/mods_command_fixture.h"
#include "support/file_fixtures.h"
#include "support/test_files.h"
#include "support/tls_test_server.h"
#include "support/zip_fixture.h"

namespace veldrun::testing {
namespace {

namespace fs = std::filesystem;

// Each call writes the same fixture.zip, so the bytes are read back at once and the archives live
// on as strings.
std::string zipBytes(const TempDir& dir, const ZipFixture& fixture) {
  fs::path path = dir / "fixture.zip";
  fixture.write(path);
  return readTestFile(path);
}

// The version goes into both INI files, and its first character fills unit.shp, so archives of
// versions 1.0 and 2.0 differ in every file. An update that replaced only some of them would leave
// a mixture behind.
std::string modArchive(const TempDir& dir, const std::string& id, const std::string& version) {
  // One top folder, as archives made by hand often have.
  return zipBytes(dir, ZipFixture()
                           .file("GoodMod/modbw.ini",
                                 fmt::format("[General]\nID={}\nName=Good Mod\nVersion={}\n", id, version))
                           .file("GoodMod/rules.ini", "[General]\nVersion=" + version)
                           .file("GoodMod/Art/unit.shp", std::string(40'000, static_cast<char>(version[0]))));
}

// Gives each test its own HTTPS server with a fixed set of good and faulty answers, and the means
// to write a catalogue that points at them. A test picks a fault by the path it puts into the
// catalogue, then runs the command and looks at what is left in the mods folder.
class ModsCatalogueTest : public ModsCommandTest {
 protected:
  ModsCatalogueTest()
      : server_([this](const std::string& path) -> TestHttpResponse {
          // The unsized path serves a perfectly good archive, so a refusal can only come from the
          // size missing in the catalogue.
          if (path == "/good-1.zip" || path == "/unsized.zip") return TestHttpResponse::ok(good1_);
          if (path == "/good-2.zip") return TestHttpResponse::ok(good2_);
          // Sends half of the archive, while the catalogue announces the full size.
          if (path == "/good-2-cut.zip") return TestHttpResponse::ok(good2_).cut(good2_.size() / 2);
          if (path == "/other.zip") return TestHttpResponse::ok(other_);
          if (path == "/to-http.zip") return TestHttpResponse::redirect("http://127.0.0.1:9/good-1.zip");
          // Slowed down so that the download runs past the timeout of 1 that catalogueCommand
          // sets.
          if (path == "/slow.zip")
            return TestHttpResponse::ok(good1_).dripping(std::chrono::milliseconds(200));
          return TestHttpResponse::answer(404);
        }) {}

  // A catalogue of `entries` (section name = id, then its keys).
  fs::path catalogue(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The [General] section lists the ids under running numbers, and each id then gets its own
    // section. An entry "good" becomes 0=good, followed by [good] with ID=good, Name=good and its
    // keys.
    std::string ini = "[General]\n";
    for (size_t i = 0; i < entries.size(); ++i) ini += fmt::format("{}={}\n", i, entries[i].first);
    for (const auto& [id, keys] : entries) ini += fmt::format("[{}]\nID={}\nName={}\n{}\n", id, id, id, keys);
    // Each call overwrites the same mods.ini, so a path returned earlier then leads to the newer
    // catalogue. Run the commands for one catalogue before writing the next.
    fs::path path = dir_ / "mods.ini";
    writeFile(path, ini);
    return path;
  }
  std::string download(const std::string& path, std::optional<size_t> size = std::nullopt) const {
    // Without a size the DownloadSize line is left out altogether, which is how the catalogue says
    // that the size is unknown.
    return "Download=" + server_.url(path) + (size ? fmt::format("\nDownloadSize={}", *size) : "");
  }
  Finished catalogueCommand(const std::string& verb, const std::string& id, const fs::path& file,
                            bool yes = true) const {
    // The server uses its own certificate, so the command must be told to trust it or the
    // connection would fail before any of the faults is reached.
    std::vector<std::string> arguments{"mods",
                                       verb,
                                       id,
                                       "--catalogue",
                                       file.string(),
                                       "--trust-certificates",
                                       server_.certificateFile().string(),
                                       "--download-timeout",
                                       "1",
                                       "--json"};
    // Leaving this out makes the command reach its question with nobody to answer it.
    if (yes) arguments.push_back("--yes");
    return veldrun(arguments);
  }
  std::vector<std::string> modsEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mods()))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members are created in this order and destroyed in reverse. The server comes last because its
  // handler reads these strings: they exist before it starts and outlive it.
  std::string good1_ = modArchive(dir_, "good", "1.0");
  std::string good2_ = modArchive(dir_, "good", "2.0");
  std::string other_ = modArchive(dir_, "other", "1.0");
  TlsTestServer server_;
};

TEST_F(ModsCatalogueTest, WhatTheServerGetsWrongIsRefused) {
  // Each entry is meant to fail for one reason. The first announces one byte less than the server
  // sends, while "slow" and "wrongid" give true sizes so that the size check cannot be what stops
  // them.
  fs::path file = catalogue({
      {"big", download("/good-1.zip", good1_.size() - 1)},
      {"missing", download("/missing.zip", 1000)},
      {"tohttp", download("/to-http.zip", 1000)},
      {"slow", download("/slow.zip", good1_.size())},
      {"wrongid", download("/other.zip", other_.size())},
      {"unsized", download("/unsized.zip")},
  });
  struct Case {
    const char* id;
    bool yes;
    int exitCode;
    std::string message;
  };
  // Exit code 1 marks a download that went wrong; 2 marks an archive that does not fit the
  // catalogue or a missing consent.
  const Case cases[] = {
      {"big", true, 1, fmt::format("The download is larger than the {} bytes announced", good1_.size() - 1)},
      {"missing", true, 1, "The server answered 404"},
      {"tohttp", true, 1, "The download was sent to an address that is not https"},
      {"slow", true, 1, "The download timed out"},
      {"wrongid", true, 2, "The archive holds the mod \"other\", not the catalogue's \"wrongid\""},
      // An unknown size is asked about; a run that cannot ask does not download.
      {"unsized", false, 2,
       "Download unsized (an unknown size) from " + server_.url("/unsized.zip") +
           "? Give --yes to download."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Finished refused = catalogueCommand("install-catalogue", c.id, file, c.yes);
    EXPECT_EQ(refused.exitCode, c.exitCode) << refused.output;
    EXPECT_EQ(lastJson(refused).value("error", ""), c.message);
    // Only the lock file may remain. The cases share one mods folder, so anything left by one
    // would also show up in those after it.
    EXPECT_EQ(modsEntries(), std::vector<std::string>{".ra2-import-lock"});
  }
  // The refusal alone does not prove that nothing was fetched, so the server's own list of
  // requests is checked too.
  for (const std::string& path : server_.requests())
    EXPECT_NE(path, "/unsized.zip") << "the unsized mod was fetched";
}

TEST_F(ModsCatalogueTest, InstallsAndUpdatesAndKeepsTheOldVersionWhenAnUpdateFails) {
  fs::path first = catalogue({{"good", download("/good-1.zip", good1_.size())}});
  Finished installed = catalogueCommand("install-catalogue", "good", first);
  ASSERT_EQ(installed.exitCode, 0) << installed.output;
  EXPECT_EQ(lastJson(installed)["installed"]["version"], "1.0");
  std::map<std::string, std::string> version1 = installedFiles("good");
  EXPECT_EQ(version1.at("rules.ini"), "[General]\nVersion=1.0");  // the archive's top folder is gone
  // The catalogue still offers the same version, and installing over an existing mod is refused,
  // not repeated.
  EXPECT_EQ(catalogueCommand("install-catalogue", "good", first).exitCode, 2);  // installed already

  // The catalogue now names version 2.0, which makes the installed 1.0 count as outdated, but its
  // download breaks off halfway.
  fs::path cut = catalogue({{"good", "Version=2.0\n" + download("/good-2-cut.zip", good2_.size())}});
  nlohmann::json listed = veldrunJson({"mods", "list", "--catalogue", cut.string()});
  ASSERT_EQ(listed["mods"].size(), 1u);
  EXPECT_EQ(listed["mods"][0]["status"], "update-available");
  EXPECT_EQ(listed["mods"][0]["latestVersion"], "2.0");
  // Taken over the whole mods folder, so the comparison after the failure also catches stray files
  // beside the mod.
  auto before = snapshotTree(mods());
  Finished failed = catalogueCommand("update", "good", cut);
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  EXPECT_EQ(snapshotTree(mods()), before);
  EXPECT_TRUE(veldrunJson({"mods", "verify", "good"})["ok"]);

  // The failed attempt must not block a later one: the same update with a complete archive has to
  // succeed.
  fs::path whole = catalogue({{"good", "Version=2.0\n" + download("/good-2.zip", good2_.size())}});
  Finished updated = catalogueCommand("update", "good", whole);
  ASSERT_EQ(updated.exitCode, 0) << updated.output;
  EXPECT_EQ(installedFiles("good").at("rules.ini"), "[General]\nVersion=2.0");
  EXPECT_TRUE(veldrunJson({"mods", "verify", "good"})["ok"]);
  EXPECT_EQ(veldrunJson({"mods", "list", "--catalogue", whole.string()})["mods"][0]["status"], "installed");
}

}  // namespace
}  // namespace veldrun::testing
