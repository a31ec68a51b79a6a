// A mod made from the demo content (its rules with one more vehicle, and a
// map of its own) is installed, selected, and the next start runs it: the
// content summary counts the vehicle and lists the map.
#include "cli/mods/mods_command_fixture.h"
#include "demo/rules/rules_ini.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/mix/mix_file.h"
#include "support/file_fixtures.h"

namespace veldrun::testing {
namespace {

namespace fs = std::filesystem;

// The demo's rules with MODTANK, a copy of its first vehicle under a new name.
std::string rulesWithOneMoreVehicle() {
  IniFile rules(demo::demoRulesIni());
  IniSection& vehicles = rules.getOrCreateSection("VehicleTypes");
  std::string first = vehicles.getString(vehicles.entries().begin()->first);
  vehicles.set(std::to_string(vehicles.getHighestNumericIndex() + 1), std::string("MODTANK"));
  IniSection tank = *rules.getSection(first);
  IniSection& added = rules.getOrCreateSection("MODTANK");
  for (const auto& [key, value] : tank.entries()) added.set(key, value);
  added.set("Name", std::string("Mod Tank"));
  return rules.toString();
}

// A demo map under a new file name and title, read from the imported demo archives.
std::string mapOfItsOwn(const fs::path& demoFolder) {
  MixFile multi(VirtualFile::fromMappedFile((demoFolder / "multi.mix").string(), "multi.mix").stream());
  std::string text = multi.openFile("ridgeway.map").readAsString();
  size_t name = text.find("\nName=");
  text.replace(name + 6, text.find('\n', name + 1) - name - 6, "Mod Valley");
  return text;
}

TEST_F(ModsCommandTest, AModOfTheDemoContentRunsWhenSelected) {
  nlohmann::json game = veldrunJson({"content", "summary"});
  ASSERT_EQ(game["content"], "builtin:ra2") << game.dump();

  fs::path mod = dir_ / "Demo Mod";
  writeFile(mod / "rules.ini", rulesWithOneMoreVehicle());
  writeFile(mod / "Maps" / "modvalley.map", mapOfItsOwn(data() / "demo-content"));
  nlohmann::json installed = veldrunJson({"mods", "install", mod.string()});
  ASSERT_EQ(installed["installed"]["id"], "demo-mod") << installed.dump();
  nlohmann::json selected = veldrunJson({"mods", "select", "demo-mod"});
  ASSERT_EQ(selected["selected"], "mod:demo-mod") << selected.dump();

  nlohmann::json modded = veldrunJson({"content", "summary"});
  EXPECT_EQ(modded["content"], "mod:demo-mod");
  EXPECT_EQ(modded["objects"]["vehicles"], game["objects"]["vehicles"].get<int>() + 1);
  EXPECT_NE(modded["contentIdentity"], game["contentIdentity"]);
  bool listed = false;
  for (const nlohmann::json& map : modded["maps"]) {
    listed |= map["file"].get<std::string>().ends_with("modvalley.map") &&
              map["title"].get<std::string>().starts_with("Mod Valley");
  }
  EXPECT_TRUE(listed) << modded["maps"].dump();

  // Back to the game: the mod is gone from the content again.
  ASSERT_EQ(veldrun({"mods", "select", "builtin:ra2"}).exitCode, 0);
  EXPECT_EQ(veldrunJson({"content", "summary"})["objects"], game["objects"]);
}

}  // namespace
}  // namespace veldrun::testing
