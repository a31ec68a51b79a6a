/*
 * Drives mix list, mix extract and inspect on small archives that the tests write into their own
 * temporary folders. Three tests share the archive from writeFixture, in which one member is
 * stored under its hash alone. They follow what becomes of that member: it is missing by name from
 * a listing until a name list supplies it, has a null name in the JSON, and is extracted under its
 * id. The last test builds its own archive, whose member name points out of the output folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/data/mix/mix_writer.h"
#include "support/process.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

// Passes the arguments on as they are. The tests here do not quote their paths, so the temporary
// folder must have no spaces in its name.
testing::ProcessResult runVeldrun(const std::string& arguments) {
  return testing::runCommand(std::string(VELDRUN_EXECUTABLE) + " " + arguments);
}

// An archive with a named member, one only a --names list knows, and a local mix database.
std::filesystem::path writeFixture(const testing::TempDir& temp) {
  MixWriter writer;
  writer.add("rules.ini", "[General]").add("INI/art.ini", "[Art]");
  std::string secret = "hidden";
  // Only the hash goes in, so nothing in the archive can give the name back. The string it points
  // to lives until after write, so the bytes stay valid.
  writer.addWithHash(MixFile::hashFilename("secret.shp"),
                     {reinterpret_cast<const uint8_t*>(secret.data()), secret.size()});
  std::vector<uint8_t> bytes = writer.write({MixLayout::Plain, true, nullptr, {}, true});
  std::filesystem::path path = temp / "fixture.mix";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(MixVerbs, ListNamesMembersFromTheArchiveAndANameList) {
  testing::TempDir temp;
  std::filesystem::path archive = writeFixture(temp);
  testing::ProcessResult plain = runVeldrun("mix list " + archive.string());
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  EXPECT_NE(plain.output.find("rules.ini"), std::string::npos);
  EXPECT_NE(plain.output.find("INI/art.ini"), std::string::npos);
  // The member is in the archive, but its name must not appear, since the archive knows only its
  // id.
  EXPECT_EQ(plain.output.find("secret.shp"), std::string::npos);

  // The list ends with a blank line, which must not disturb the lookup.
  std::ofstream(temp / "names.txt") << "secret.shp\n\n";
  testing::ProcessResult named =
      runVeldrun("mix list " + archive.string() + " --names " + (temp / "names.txt").string());
  EXPECT_NE(named.output.find("secret.shp"), std::string::npos) << named.output;
}

TEST(MixVerbs, InspectJsonDescribesTheArchive) {
  testing::TempDir temp;
  std::filesystem::path archive = writeFixture(temp);
  testing::ProcessResult run = runVeldrun("inspect --json " + archive.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json summary = nlohmann::json::parse(run.output);
  EXPECT_EQ(summary["format"], "mix");
  EXPECT_EQ(summary["layout"], "plain");
  EXPECT_EQ(summary["checksum"], true);
  EXPECT_EQ(summary["entries"], 4);
  // Four bytes of flags, a header of six and twelve for each of the four index entries: the data
  // starts at 58.
  EXPECT_EQ(summary["dataStart"], 4 + 6 + 12 * 4);
  size_t named = 0;
  for (const nlohmann::json& file : summary["files"]) {
    EXPECT_EQ(file["id"].get<std::string>().substr(0, 2), "0x");
    // The prefix 0x and eight hex digits, so short ids must be padded with zeros.
    EXPECT_EQ(file["id"].get<std::string>().size(), 10u);
    if (!file["name"].is_null()) ++named;
  }
  EXPECT_EQ(named, 3u);  // rules.ini, INI/art.ini and the database itself
}

TEST(MixVerbs, ExtractWritesMembersConfinedToTheFolder) {
  testing::TempDir temp;
  std::filesystem::path archive = writeFixture(temp);
  std::filesystem::path out = temp / "out";
  testing::ProcessResult some =
      runVeldrun("mix extract " + archive.string() + " rules.ini -o " + out.string());
  ASSERT_EQ(some.exitCode, 0) << some.output;
  EXPECT_EQ(testing::readTestFile(out / "rules.ini"), "[General]");
  // Naming a member must extract that one alone, so the folder of the other must not appear.
  EXPECT_FALSE(std::filesystem::exists(out / "INI"));

  // Uses the same output folder again, so rules.ini from the first run is already there and must
  // not make the second fail.
  testing::ProcessResult all = runVeldrun("mix extract " + archive.string() + " -o " + out.string());
  ASSERT_EQ(all.exitCode, 0) << all.output;
  EXPECT_EQ(testing::readTestFile(out / "INI" / "art.ini"), "[Art]");
  char unnamed[16];
  // Builds the file name expected for a member without a name; prefix, eight digits and the final
  // zero take 11 of the 16 bytes.
  std::snprintf(unnamed, sizeof unnamed, "0x%08x", MixFile::hashFilename("secret.shp"));
  EXPECT_EQ(testing::readTestFile(out / unnamed), "hidden");

  testing::ProcessResult missing =
      runVeldrun("mix extract " + archive.string() + " nope.ini -o " + out.string());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("The archive holds no \"nope.ini\""), std::string::npos) << missing.output;
}

TEST(MixVerbs, ExtractGivesUnsafeNamesTheirId) {
  testing::TempDir temp;
  MixWriter writer;
  // Joined to the output folder temp/out, this name would lead to temp/escape.txt, the path
  // checked below.
  writer.add("../escape.txt", "x");
  std::vector<uint8_t> bytes = writer.write({MixLayout::Plain, false, nullptr, {}, true});
  std::ofstream(temp / "evil.mix", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  testing::ProcessResult run =
      runVeldrun("mix extract " + (temp / "evil.mix").string() + " -o " + (temp / "out").string());
  // A name that cannot be used is reported in the output but does not fail the extraction.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(std::filesystem::exists(temp / "escape.txt"));
  EXPECT_NE(run.output.find("unsafe name"), std::string::npos);
}

}  // namespace
}  // namespace veldrun
