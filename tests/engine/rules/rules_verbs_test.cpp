// `veldrun rules dump|explain` over a folder of loose INI files.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/data/mix/mix_writer.h"
#include "support/process.h"
#include "support/rules/minimal_content.h"
#include "support/test_paths.h"

namespace veldrun::rules {
namespace {

// Writes a small set of INI files into a temporary folder and runs the built executable on them
// through the shell, so the tests cover argument parsing, output and exit codes as well as the
// rules themselves.
class RulesVerbFixture : public ::testing::Test {
 protected:
  testing::TempDir folder;

  void SetUp() override {
    // The include list is placed in front of the minimal rules. The included file then overrides
    // MTNK's Speed, which gives the tests a key that is defined in two files.
    write("rulesmd.ini", "[#include]\n0=tweaks.ini\n" + std::string(testing::kMinimalRulesIni));
    write("artmd.ini", std::string(testing::kMinimalArtIni));
    write("tweaks.ini", "[MTNK]\nSpeed=8\n");
  }
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before any command reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

  testing::ProcessResult run(const std::string& arguments) {
    // Error output is merged into the captured text so that failure messages can be checked. The
    // log level is limited to errors because lesser messages would otherwise mix with the JSON.
    return testing::runCommand(std::string(VELDRUN_EXECUTABLE) + " --log-level error rules --ini-dir '" +
                               folder.path().string() + "' " + arguments + " 2>&1");
  }
  nlohmann::json json(const std::string& arguments) {
    testing::ProcessResult result = run(arguments);
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed run is recorded
    // here and the parse below may then throw as well.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return nlohmann::json::parse(result.output);
  }
};

TEST_F(RulesVerbFixture, DumpsARecordWithEveryField) {
  nlohmann::json tank = json("dump MTNK --json");
  EXPECT_EQ(tank["kind"], "Vehicle");
  EXPECT_EQ(tank["record"]["speedType"], "Track");
  // The dump shows the converted speed and not the text from the file: 256 × 8 / 65 is about
  // 31.51.
  EXPECT_NEAR(tank["record"]["speed"].get<double>(), 256.0 * 8 / 65, 1e-9);  // the include's value
  EXPECT_EQ(tank["record"]["prismForwarding"]["mode"], "no");
  EXPECT_TRUE(tank["record"]["aresUnit"].is_null());

  // The command takes a bare section name and works out the kind of record from it, so no type is
  // passed.
  EXPECT_EQ(json("dump AP --json")["kind"], "Warhead");
  EXPECT_EQ(json("dump 105mm --json")["record"]["warhead"], "AP");
  EXPECT_EQ(json("dump Cannon --json")["kind"], "Projectile");
  EXPECT_EQ(json("dump General --json")["record"]["prism"]["type"], "ATESLA");
}

TEST_F(RulesVerbFixture, DumpsTheRegistriesInIdOrder) {
  nlohmann::json all = json("dump --json");
  std::vector<std::string> buildings = all["registries"]["BuildingTypes"];
  EXPECT_EQ(buildings.front(), "GACNST");
  EXPECT_EQ(buildings.back(), "GAGATE_A");  // appended by the engine's override file
  // Array positions in the dump are the registry ids, so MTNK at position 4 means id 4.
  EXPECT_EQ(all["registries"]["VehicleTypes"][4], "MTNK");
  EXPECT_EQ(all["sides"][1]["name"], "Nod");
  EXPECT_EQ(all["countries"][0]["name"], "Americans");
}

TEST_F(RulesVerbFixture, ExplainsWhichFileAndLineWon) {
  nlohmann::json speed = json("explain MTNK Speed --json");
  EXPECT_EQ(speed["value"], "8");
  EXPECT_EQ(speed["winner"]["file"], "tweaks.ini");
  EXPECT_EQ(speed["winner"]["line"], 2);
  EXPECT_EQ(speed["shadowed"][0]["file"], "rulesmd.ini");

  testing::ProcessResult text = run("explain E1 Soylent");
  EXPECT_EQ(text.exitCode, 0);
  // The fixture writes no rulesbw.ini, so the winner shows that the engine's own layer is applied
  // over a loose folder too.
  EXPECT_NE(text.output.find("won:      rulesbw.ini:"), std::string::npos) << text.output;
}

TEST(RulesVerb, ReadsTheImportedInstallation) {
  // A Red Alert 2 installation whose rules, art and AI are inside ra2.mix, imported.
  testing::TempDir dataDir;
  const std::filesystem::path game = dataDir / "game";
  std::filesystem::create_directories(game);
  // The writer is taken by value, so a caller can move a filled archive in or pass an empty
  // temporary.
  auto writeArchive = [&](const std::string& name, MixWriter writer) {
    std::vector<uint8_t> bytes = writer.write();
    std::ofstream(game / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  MixWriter archive;
  // The shroud entry is given with an explicit length of 8 because its content has zero bytes;
  // without the length the string would end at the first one.
  archive.add("rules.ini", testing::kMinimalRulesIni)
      .add("art.ini", testing::kMinimalArtIni)
      .add("ai.ini", testing::kMinimalAiIni)
      .add("shroud.shp", std::string_view("\x00\x00\x3c\x00\x1e\x00\x01\x00", 8));
  // The theater files every start hashes into the content's identity.
  for (const char* theater :
       {"temperat.ini", "snow.ini", "urban.ini", "urbann.ini", "desert.ini", "lunar.ini"})
    archive.add(theater, std::string("[General]\nName=") + theater + "\n");
  writeArchive("ra2.mix", std::move(archive));
  writeArchive("language.mix", MixWriter());
  writeArchive("multi.mix", MixWriter());

  // Import and rules commands share this prefix. Using the same data directory is what lets the
  // later commands find what the import stored.
  std::string command = std::string(VELDRUN_EXECUTABLE) + " --log-level error --data-dir '" +
                        (dataDir / "data").string() + "' ";
  // The import must succeed before the rest means anything, so a failure ends the test here.
  ASSERT_EQ(testing::runCommand(command + "import-game '" + game.string() + "' 2>&1").exitCode, 0);
  testing::ProcessResult dump = testing::runCommand(command + "rules dump GACNST --json 2>&1");
  ASSERT_EQ(dump.exitCode, 0) << dump.output;
  EXPECT_EQ(nlohmann::json::parse(dump.output)["record"]["cost"], 3000);
  testing::ProcessResult explain = testing::runCommand(command + "rules explain E1 Cost --json 2>&1");
  ASSERT_EQ(explain.exitCode, 0) << explain.output;
  // The winner is named after the archive entry, rules.ini, even though the file was never loose
  // on disk.
  EXPECT_EQ(nlohmann::json::parse(explain.output)["winner"]["file"], "rules.ini");

  // Nothing imported: the rules of the demo content, as every start plays it.
  testing::TempDir empty;
  testing::ProcessResult demo = testing::runCommand(std::string(VELDRUN_EXECUTABLE) + " --data-dir '" +
                                                    empty.path().string() + "' rules dump E1 --json 2>&1");
  ASSERT_EQ(demo.exitCode, 0) << demo.output;
  EXPECT_EQ(nlohmann::json::parse(demo.output)["section"], "E1");
}

TEST_F(RulesVerbFixture, FailsClearly) {
  // Exit code 1 stands for a request that could not be met, such as an unknown record or a missing
  // folder, and 2 for a wrongly written command.
  testing::ProcessResult unknown = run("dump NOSUCH");
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.output.find("No rules record for [NOSUCH]"), std::string::npos);
  // Built by hand because run() always passes the fixture's existing folder.
  testing::ProcessResult missing = testing::runCommand(std::string(VELDRUN_EXECUTABLE) +
                                                       " rules --ini-dir /nonexistent/veldrun dump 2>&1");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(run("explain MTNK").exitCode, 2);  // usage: the key is missing
}

}  // namespace
}  // namespace veldrun::rules
