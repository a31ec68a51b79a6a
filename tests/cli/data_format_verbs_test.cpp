// `veldrun inspect --json` for INI, CSF and maps, and `convert` of a map preview.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/data/formats/csf/csf_writer.h"
#include "engine/data/formats/map/map_writer.h"
#include "support/process.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

struct VerbRun {
  int exitCode;
  std::string stdoutText;
  std::string stderrText;
};

// Runs veldrun with stderr kept apart, so the JSON on stdout stays clean.
VerbRun runVeldrun(const testing::TempDir& temp, const std::string& arguments) {
  // Each run overwrites the same stderr.txt, so its text is read into the result before another
  // run can replace it. The paths go into the command unquoted, which needs a temporary folder
  // without spaces.
  std::filesystem::path errors = temp / "stderr.txt";
  testing::ProcessResult result =
      testing::runCommand(fmt::format("({} {} 2>{})", VELDRUN_EXECUTABLE, arguments, errors.string()));
  return {result.exitCode, result.output, testing::readTestFile(errors)};
}

// Takes an ordered_json because a plain nlohmann::json sorts its keys, which would hide the order
// in which the verb wrote them.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(DataFormatVerbs, InspectIniAndCsf) {
  testing::TempDir temp;
  // The three keys are Name, List[] and k, spread over two sections.
  testing::writeTestFile(temp / "rules.ini", "[General]\nName=x\nList[]=a\n[Other]\nk=v\n");
  VerbRun ini = runVeldrun(temp, "inspect --json " + (temp / "rules.ini").string());
  ASSERT_EQ(ini.exitCode, 0) << ini.stderrText;
  // Compares the whole object, so an additional field in the summary fails the test as well.
  EXPECT_EQ(nlohmann::json::parse(ini.stdoutText),
            (nlohmann::json{{"format", "ini"}, {"sections", 2}, {"keys", 3}, {"warnings", 0}}));

  // One label holds a value and one holds none, which gives 2 labels, 1 value and the single
  // warning expected below.
  std::vector<CsfLabel> labels = {{"GUI:OK", {{"OK", std::nullopt}}}, {"GUI:Empty", {}}};
  std::vector<uint8_t> csf = writeCsf(labels, CsfLanguage::French);
  // Pointer and length are passed together because the binary table holds zero bytes, at which a
  // plain C string would end.
  testing::writeTestFile(temp / "ra2.csf", {reinterpret_cast<const char*>(csf.data()), csf.size()});
  VerbRun table = runVeldrun(temp, "inspect --json " + (temp / "ra2.csf").string());
  ASSERT_EQ(table.exitCode, 0) << table.stderrText;
  nlohmann::json summary = nlohmann::json::parse(table.stdoutText);
  EXPECT_EQ(summary["format"], "csf");
  EXPECT_EQ(summary["version"], 3);
  EXPECT_EQ(summary["language"], 3);
  EXPECT_EQ(summary["labels"], 2);
  EXPECT_EQ(summary["values"], 1);
  EXPECT_EQ(summary["warnings"], 1);
  // The warning counts entries from 1, so the second label is 2/2.
  EXPECT_NE(table.stderrText.find("[CsfFile] Entry 2/2: Label 'GUI:Empty' has 0 pairs"), std::string::npos);
}

TEST(DataFormatVerbs, InspectAndConvertAMap) {
  testing::TempDir temp;
  // A small map with one deliberate fault: the unit entry "bad" is the source of the only warning.
  // Waypoints 0 and 1 are the two starting locations counted below.
  IniFile ini(
      "[Basic]\nName=Arena\n[Map]\nSize=0,0,3,2\nLocalSize=1,1,1,1\nTheater=lunar\n"
      "[Waypoints]\n0=2002\n1=2003\n[Units]\n0=bad\n"
      "[Tags]\nT=0,t,TR\n[Triggers]\nTR=Neutral,<none>,x,0,1,1,1,0\n[Events]\nTR=1,13,0,5\n");
  // No tiles are given, yet the summary must report 10 records, which matches (2 × 3 − 1) × 2 for
  // the 3 by 2 size.
  writeTilePack(ini, {});
  writeOverlayPacks(ini, std::vector<MapOverlay>{{3, 1, 2, 2}});
  // The preview is 4 by 2 pixels at three bytes each, so it needs exactly 24 bytes.
  writePreviewPack(ini, MapPreview{4, 2, std::vector<uint8_t>(4 * 2 * 3, 200)});
  testing::writeTestFile(temp / "arena.map", ini.toString());

  VerbRun inspect = runVeldrun(temp, "inspect --json " + (temp / "arena.map").string());
  ASSERT_EQ(inspect.exitCode, 0) << inspect.stderrText;
  nlohmann::ordered_json summary = nlohmann::ordered_json::parse(inspect.stdoutText);
  // Fixes both the set of fields and their order; a new field in the summary has to be added here
  // at its place.
  EXPECT_EQ(keysOf(summary),
            (std::vector<std::string>{
                "format",       "name",      "theater",           "size",       "localSize", "tileRecords",
                "overlayCells", "waypoints", "startingLocations", "structures", "units",     "infantry",
                "aircraft",     "terrain",   "smudges",           "tags",       "triggers",  "events",
                "actions",      "cellTags",  "preview",           "warnings"}));
  EXPECT_EQ(summary["name"], "Arena");
  // The map spells the theater "lunar"; the summary must give the name in its own spelling, not
  // echo the file.
  EXPECT_EQ(summary["theater"], "Lunar");
  EXPECT_EQ(summary["size"], nlohmann::ordered_json::array({0, 0, 3, 2}));
  EXPECT_EQ(summary["tileRecords"], 10);
  EXPECT_EQ(summary["overlayCells"], 1);
  EXPECT_EQ(summary["startingLocations"], 2);
  EXPECT_EQ(summary["events"], 1);
  EXPECT_EQ(summary["preview"], nlohmann::ordered_json::array({4, 2}));
  EXPECT_EQ(summary["warnings"], 1);
  EXPECT_NE(inspect.stderrText.find("[MapFile] Invalid Vehicle entry: \"bad\""), std::string::npos);

  VerbRun convert =
      runVeldrun(temp, "convert " + (temp / "arena.map").string() + " -o " + (temp / "p.png").string());
  ASSERT_EQ(convert.exitCode, 0) << convert.stderrText;
  // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of 1. If
  // the file were empty, substr would throw and the test would still fail.
  EXPECT_EQ(testing::readTestFile(temp / "p.png").substr(1, 3), "PNG");

  // A bad unit entry is only a warning, but a map without its [Map] section cannot be read at all
  // and must end with exit code 1.
  testing::writeTestFile(temp / "broken.map", "[Basic]\nName=x\n");
  VerbRun broken = runVeldrun(temp, "inspect --json " + (temp / "broken.map").string());
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.stderrText.find("[Map] section not found"), std::string::npos);
}

}  // namespace
}  // namespace veldrun
