// Preferences: stored at once and read back by the next start, a broken file
// set aside with defaults in its place, a failed write reported, and
// left-overs of an interrupted write cleared.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/log.h"
#include "engine/app/prefs/local_prefs.h"
#include "support/test_paths.h"

namespace veldrun::app {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and zero bytes as they are, so results can be compared byte for
// byte.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the caller opens it.
void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(LocalPrefs, EveryChangeIsOnDiskForTheNextStart) {
  testing::TempDir dir;
  const fs::path file = dir / kPreferencesFile;
  {
    LocalPrefs prefs(file);
    EXPECT_EQ(prefs.get("_r_lastMap"), std::nullopt);
    EXPECT_TRUE(prefs.set("_r_lastMap", "ridgeway.map"));
    EXPECT_TRUE(prefs.set("_ra2_active_content", "builtin:yr"));
    EXPECT_TRUE(prefs.set("_r_lastMap", "crossroads.map"));
    EXPECT_TRUE(prefs.remove("_ra2_active_content"));
    EXPECT_TRUE(prefs.set("_r_taunts", "1"));
    // No destructor or exit is needed: what was set is already in the file.
    const LocalPrefs reader(file);
    EXPECT_EQ(reader.get("_r_lastMap"), "crossroads.map");
    EXPECT_EQ(reader.get("_ra2_active_content"), std::nullopt);
    EXPECT_EQ(reader.keys(), (std::vector<std::string>{"_r_lastMap", "_r_taunts"}));
  }
  EXPECT_EQ(LocalPrefs(file).get("_r_lastMap"), "crossroads.map");
}

TEST(LocalPrefs, TypedReadsFallBackOnTextsTheyCannotRead) {
  LocalPrefs prefs;
  // The fallback 7 matches none of the texts, so a 7 means the text was refused: " 12 " reads as
  // 12 despite its blanks, but "12px" and "nan" give 7. For a bool, "true" and "1" count as true
  // and "yes" does not.
  struct Case {
    const char* value;
    bool asBool;
    double asNumber;
  };
  for (const Case& c :
       {Case{"true", true, 7}, Case{"1", true, 1}, Case{"yes", false, 7}, Case{"0.25", false, 0.25},
        Case{" 12 ", false, 12}, Case{"12px", false, 7}, Case{"nan", false, 7}, Case{"", false, 7}}) {
    prefs.set("key", c.value);
    EXPECT_EQ(prefs.getBool("key"), c.asBool) << '"' << c.value << '"';
    EXPECT_EQ(prefs.getNumber("key", 7), c.asNumber) << '"' << c.value << '"';
  }
  EXPECT_TRUE(prefs.getBool("absent", true));
  EXPECT_EQ(prefs.getNumber("absent", 3), 3);
}

TEST(LocalPrefs, ABrokenFileIsSetAsideAndDefaultsUsed) {
  // Valid JSON that is no object is refused like cut-off text, and the last entry shows that a
  // readable member of a cut-off object is not salvaged. The explicit length 10 keeps the two zero
  // bytes at the end, which a plain C string would lose.
  const std::string garbage[] = {"",
                                 "{",
                                 "[\"a\", \"b\"]",
                                 "\"text\"",
                                 std::string("\x89PNG\r\n\x1a\n\0\0", 10),
                                 "{\"_r_lastMap\": \"a.map\""};
  for (const std::string& bytes : garbage) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    testing::TempDir dir;
    const fs::path file = dir / kPreferencesFile;
    writeText(file, bytes);
    // The warning comes from the constructor on the next line, so the capture has to be in place
    // first.
    LogCapture log;
    LocalPrefs prefs(file);
    EXPECT_TRUE(prefs.keys().empty());
    EXPECT_TRUE(log.contains("is unusable"));
    EXPECT_EQ(contentOf(dir / (std::string(kPreferencesFile) + ".broken")), bytes);
    // The broken file is moved, not copied, which leaves its name free for the write that follows.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(prefs.set("_r_lastMap", "b.map"));
    EXPECT_EQ(LocalPrefs(file).get("_r_lastMap"), "b.map");
  }
}

TEST(LocalPrefs, MembersThatAreNotTextsAreIgnored) {
  testing::TempDir dir;
  // The file as a whole is a valid object, so its text member still loads and only the other two
  // are dropped.
  writeText(dir / kPreferencesFile, R"({"_r_lastMap": "a.map", "_r_taunts": true, "_r_lastBots": [1, 2]})");
  LogCapture log;
  const LocalPrefs prefs(dir / kPreferencesFile);
  EXPECT_EQ(prefs.keys(), std::vector<std::string>{"_r_lastMap"});
  EXPECT_TRUE(log.contains("Ignoring the preference \"_r_taunts\""));
}

TEST(LocalPrefs, AFailedWriteIsReportedAndTheValueHoldsForThisRun) {
  testing::TempDir dir;
  // A file where the preferences' folder should be: no write can succeed.
  const fs::path folder = dir / "data";
  writeText(folder, "");
  const fs::path file = folder / kPreferencesFile;
  LocalPrefs prefs(file);
  LogCapture log;
  EXPECT_FALSE(prefs.set("_r_lastMap", "a.map"));
  EXPECT_FALSE(prefs.set("_r_lastMap", "a.map"));  // still not stored, so still reported
  EXPECT_TRUE(log.contains("[LocalPrefs] Unable to write key _r_lastMap: Could not write"));
  EXPECT_EQ(prefs.get("_r_lastMap"), "a.map");
  // Even removing a key that was never set attempts a write, so it reports the failure too.
  EXPECT_FALSE(prefs.remove("_r_absent"));
  EXPECT_TRUE(log.contains("[LocalPrefs] Unable to remove key _r_absent: Could not write"));

  // Once the folder can be written, the next change stores everything.
  fs::remove(folder);
  fs::create_directory(folder);
  EXPECT_TRUE(prefs.set("_r_taunts", "1"));
  // _r_lastMap appears although its own writes failed: a change writes the whole set held in
  // memory, not just the key it touches.
  EXPECT_EQ(LocalPrefs(file).keys(), (std::vector<std::string>{"_r_lastMap", "_r_taunts"}));
}

TEST(LocalPrefs, LeftoversOfAnInterruptedWriteAreRemoved) {
  testing::TempDir dir;
  const fs::path file = dir / kPreferencesFile;
  writeText(file, R"({"_r_lastMap": "a.map"})");
  writeText(dir / ".preferences.json.writing-Ab12Cd", R"({"_r_lastMap": "b.m)");
  writeText(dir / ".other.json.writing-Ab12Cd", "not ours");
  // Opening the preferences does the clearing, so the two checks below must come after this line.
  // A left-over is matched by the preferences file's own name, and one of another file stays.
  EXPECT_EQ(LocalPrefs(file).get("_r_lastMap"), "a.map");
  EXPECT_FALSE(fs::exists(dir / ".preferences.json.writing-Ab12Cd"));
  EXPECT_TRUE(fs::exists(dir / ".other.json.writing-Ab12Cd"));
}

}  // namespace
}  // namespace veldrun::app
