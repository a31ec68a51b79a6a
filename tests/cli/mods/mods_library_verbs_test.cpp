// `veldrun mods list`, `select`, `remove` and `verify` on installed mods.
#include "cli/mods/mods_command_fixture.h"
#include "support/file_fixtures.h"

namespace veldrun::testing {
namespace {

namespace fs = std::filesystem;

// The steps build on one another: the refused commands must leave "tanks" as installed, because
// `verify` then expects it whole and the last `remove` still has to find it.
TEST_F(ModsCommandTest, ListsSelectsVerifiesAndRemovesInstalledMods) {
  writeFile(dir_ / "Tanks" / "rules.ini", "[General]");
  writeFile(dir_ / "Tanks" / "Art" / "tank.shp", "shp");
  ASSERT_EQ(veldrun({"mods", "install", (dir_ / "Tanks").string()}).exitCode, 0);
  // A folder an installation never finished.
  writeFile(mods() / "broken" / ".ra2-content.json", R"({"name": "Broken"})");
  // This marker is what makes the folder count as incomplete; the metadata beside it gives the mod
  // a name all the same.
  writeFile(mods() / "broken" / ".ra2-importing", "{}");

  nlohmann::json listed = veldrunJson({"mods", "list"});
  ASSERT_EQ(listed["mods"].size(), 2u) << listed.dump();
  EXPECT_EQ(listed["mods"][0]["id"], "broken");
  EXPECT_TRUE(listed["mods"][0]["incomplete"]);
  EXPECT_EQ(listed["mods"][1]["id"], "tanks");
  EXPECT_EQ(listed["mods"][1]["status"], "installed");
  // Stays false both when "mod:tanks" is absent and when its status differs. The test imports no
  // base files, hence "needs-base", and the same lack makes `select tanks` fail below.
  bool inLibrary = false;
  for (const nlohmann::json& item : listed["content"]) {
    EXPECT_NE(item["id"], "mod:broken");
    if (item["id"] == "mod:tanks") inLibrary = item["status"] == "needs-base";
  }
  EXPECT_TRUE(inLibrary) << listed["content"].dump();

  struct Refused {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Refused refusals[] = {
      {{"mods", "select", "broken"}, "The mod \"broken\" is incomplete and cannot be selected"},
      {{"mods", "select", "tanks"}, "Tanks needs the RA2 base files, which are not imported"},
      {{"mods", "select", "nothing"}, "No content \"mod:nothing\" is installed"},
      {{"mods", "select", "bad/id"}, "Not a content id: \"bad/id\""},
      {{"mods", "remove", "builtin:yr"}, "A built-in content cannot be removed"},
      {{"mods", "remove", "tanks"},
       "Are you sure you want to uninstall the mod \"tanks\"? All mod files will be deleted. This cannot be "
       "undone. "
       "Give --yes to uninstall."},
      {{"mods", "verify", "gone"}, "The mod \"gone\" is not installed"},
  };
  // A refused command exits with 2, while `verify` further down exits with 1 when it ran and found
  // damage.
  for (const Refused& refused : refusals) {
    SCOPED_TRACE(refused.message);
    std::vector<std::string> arguments = refused.arguments;
    arguments.push_back("--json");
    Finished finished = veldrun(arguments);
    EXPECT_EQ(finished.exitCode, 2) << finished.output;
    EXPECT_EQ(lastJson(finished).value("error", ""), refused.message);
  }

  nlohmann::json whole = veldrunJson({"mods", "verify", "tanks"});
  EXPECT_TRUE(whole["ok"]);
  // The two files are rules.ini and Art/tank.shp; the installer's own metadata is not counted.
  EXPECT_EQ(whole["filesChecked"], 2);
  // "SHP" is as long as the installed "shp", so comparing sizes alone would miss the change.
  writeFile(mods() / "tanks" / "Art" / "tank.shp", "SHP");
  writeFile(mods() / "tanks" / "extra.ini", "x");
  Finished damaged = veldrun({"mods", "verify", "tanks", "--json"});
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_EQ(lastJson(damaged)["problems"], (nlohmann::json{"Changed since it was installed: \"Art/tank.shp\"",
                                                           "Not part of the installation: \"extra.ini\""}));

  // The id is accepted in another case than its folder "tanks", and --yes gives the confirmation
  // whose absence was refused above.
  EXPECT_EQ(veldrun({"mods", "remove", "Tanks", "--yes"}).exitCode, 0);
  EXPECT_FALSE(fs::exists(mods() / "tanks"));
}

}  // namespace
}  // namespace veldrun::testing
