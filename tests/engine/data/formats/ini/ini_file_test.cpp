// Parsing, merging, copying and writing INI files.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/log.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun {
namespace {

// Feeds short INI texts to IniFile and checks the sections, keys and values that come out of
// parsing, merging, cloning, writing and building from JSON. keysOf lists the keys of a section in
// entry order and as stored, so the tests can check position and spelling along with presence.
// Lookups ignore case, but the spelling seen first is the one kept. Several expected lists depend
// on the exact order of lines in the input, so the two have to change together.
std::vector<std::string> keysOf(const IniSection& section) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : section.entries()) keys.push_back(key);
  return keys;
}

TEST(IniParse, KeysAndValuesAreCleanedAndCaseInsensitive) {
  IniFile ini(
      "[A]\n"
      "Strength=400\n"
      "[B]\r\n"
      "  strength = 400 ; a comment\r\n"
      "Key=1\n"
      "KEY=2\n"
      "Quoted=\"a;b\"\n"
      "Single='x'  \n"
      "Hash=5#six\n"
      "NoEquals\n"
      "=ignored\n"
      "Empty=\n");
  EXPECT_EQ(ini.getSection("a")->getNumber("Strength"), 400);
  const IniSection& b = *ini.getSection("B");
  EXPECT_EQ(b.getNumber("Strength"), 400);
  // KEY=2 replaces the value of Key but keeps its place and first spelling. A line without a key,
  // "=ignored", leaves no entry, while NoEquals and Empty stay as keys with empty values.
  EXPECT_EQ(keysOf(b),
            (std::vector<std::string>{"strength", "Key", "Quoted", "Single", "Hash", "NoEquals", "Empty"}));
  EXPECT_EQ(b.getString("key"), "2");
  // After the cut only the opening quote is left, and it is removed even without its partner.
  EXPECT_EQ(b.getString("Quoted"), "a");  // the comment cut applies inside quotes too
  EXPECT_EQ(b.getString("Single"), "x");
  EXPECT_EQ(b.getString("Hash"), "5");
  EXPECT_TRUE(b.has("NoEquals"));
  // The key exists with an empty value, so getString returns that and not the default "d".
  EXPECT_EQ(b.getString("NoEquals", "d"), "");
}

TEST(IniParse, HeadersCommentsBlankLinesAndTheRootSection) {
  IniFile ini(
      "\xEF\xBB\xBF"  // a UTF-8 byte-order mark must not hide the first line
      "Top=1\n"
      "; comment\n"
      "# comment\n"
      "\n\n\r\n"
      "[GAWEAP] ; war factory\n"
      "Power=-50\n"
      "[E1] // infantry\n"
      "[ Spaced ]\n"
      "[#INCLUDE]\n"
      "1=extra.ini\n"
      "[Broken] junk\n");
  std::vector<std::string> names;
  for (const IniSection* s : ini.getOrderedSections()) names.push_back(s->name());
  // Entries before the first header go to __ROOT__. Spaces inside the brackets are trimmed,
  // #INCLUDE is stored in lower case, and E1 and Spaced are listed although they hold no entries.
  EXPECT_EQ(names, (std::vector<std::string>{"__ROOT__", "GAWEAP", "E1", "Spaced", "#include"}));
  EXPECT_EQ(ini.getSection("__ROOT__")->getNumber("Top"), 1);
  EXPECT_EQ(ini.getSection("gaweap")->getNumber("Power"), -50);
  EXPECT_EQ(ini.getSection("#include")->getString("1"), "extra.ini");
  // A line that starts like a header but is not one is an entry of the open section.
  EXPECT_TRUE(ini.getSection("#include")->has("[Broken] junk"));
}

TEST(IniParse, ListKeysCollectValues) {
  IniFile ini("[S]\nList[]=a\nList[]=b\nMixed=x\nMixed[]=y\n");
  const IniSection& s = *ini.getSection("S");
  // The brackets are a marker and not part of the key, so the list is read back as "List".
  EXPECT_EQ(s.getKeyArray("List"), (IniList{"a", "b"}));
  // A plain value already under the key becomes the first element once a bracketed line follows.
  EXPECT_EQ(s.getKeyArray("Mixed"), (IniList{"x", "y"}));
}

TEST(IniParse, RepeatedHeadersContinueOrMergeByCase) {
  IniFile ini(
      "[List]\n0=a\n1=b\n"
      "[Other]\nk=v\n"
      "[list]\n0=c\nName=n\n"
      "[List]\n2=d\n");
  const IniSection& list = *ini.getSection("LIST");
  EXPECT_EQ(list.name(), "List");
  // The exact spelling continues its section; the other spelling is merged after it, appended.
  EXPECT_EQ(keysOf(list), (std::vector<std::string>{"0", "1", "2", "3", "Name"}));
  EXPECT_EQ(list.getString("3"), "c");
  EXPECT_EQ(ini.sections().size(), 2u);
}

TEST(IniMerge, NumericListsAppendAndNamedKeysReplace) {
  IniFile base("[BuildingTypes]\n0=GACNST\n1=GAPOWR\n2=GAREFN\n[GAWEAP]\nStrength=1000\nCost=2000\n");
  IniFile overrides(
      "[BuildingTypes]\n0=NAWEAP\n10000=GAGATE_A\n"
      "[GAWEAP]\nstrength=1200\nNew=1\n"
      "[Fresh]\nList[]=a\n");
  base.mergeWith(overrides);
  const IniSection& types = *base.getSection("BuildingTypes");
  // The incoming numbers are dropped and only their order counts: 0 and 10000 follow the highest
  // index 2 as 3 and 4.
  EXPECT_EQ(keysOf(types), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(types.getString("3"), "NAWEAP");
  EXPECT_EQ(types.getString("4"), "GAGATE_A");
  const IniSection& weap = *base.getSection("GAWEAP");
  // The lower-case strength replaces the value in place under the old spelling; New goes to the
  // end.
  EXPECT_EQ(keysOf(weap), (std::vector<std::string>{"Strength", "Cost", "New"}));
  EXPECT_EQ(weap.getNumber("Strength"), 1200);
  EXPECT_EQ(base.getOrderedSections().back()->name(), "Fresh");
  // Lists are copied, not shared.
  overrides.getSection("Fresh")->appendToList("List", "b");
  EXPECT_EQ(base.getSection("Fresh")->getKeyArray("List"), IniList{"a"});

  IniSection numbered("N");
  numbered.set("0", "a");
  numbered.set("1", "b");
  IniSection named("N");
  named.set("Name", "x");
  // The incoming section has no numeric keys, so Name is added under its own key and not
  // renumbered.
  numbered.mergeWith(named);
  EXPECT_EQ(keysOf(numbered), (std::vector<std::string>{"0", "1", "Name"}));
}

TEST(IniFile, CloneIsDeepAndToStringRoundTrips) {
  IniFile ini("[A]\nKey=Value\nList[]=1\nList[]=2\n[B]\n0=x\n");
  // A sub-section belongs to its parent and is written right after it, under the dotted header
  // [A.Child] and before [B].
  ini.getSection("A")->getOrCreateSection("Child").set("Inner", "y");
  IniFile copy = ini.clone();
  copy.getSection("A")->set("Key", "Changed");
  EXPECT_EQ(ini.getSection("A")->getString("Key"), "Value");
  std::string written = ini.toString();
  EXPECT_EQ(written,
            "[A]\r\nKey=Value\r\nList[]=1\r\nList[]=2\r\n\r\n[A.Child]\r\nInner=y\r\n\r\n"
            "[B]\r\n0=x\r\n\r\n");
  IniFile reread(written);
  EXPECT_EQ(reread.getSection("A")->getKeyArray("List"), (IniList{"1", "2"}));
  EXPECT_EQ(reread.getSection("A.Child")->getString("Inner"), "y");
  // Sections without sub-sections round-trip exactly.
  IniFile flat("[A]\nKey=Value\nList[]=1\n[B]\n0=x\n");
  // Compares two written forms, not the input, since writing turns line ends into CRLF and adds a
  // blank line after each section.
  EXPECT_EQ(IniFile(flat.toString()).toString(), flat.toString());
}

TEST(IniFile, FromStructuredData) {
  LogCapture log;
  // nlohmann::json takes a braced list as an object when each element is a pair that starts with a
  // string. So the outer braces make objects, while {"a", "b"} stays an array and becomes a list
  // value.
  nlohmann::json data = {{"General", {{"Name", "Map"}, {"Count", 3}, {"On", true}, {"List", {"a", "b"}}}},
                         {"Bad", 5}};
  IniFile ini = IniFile::fromJson(data);
  const IniSection& general = *ini.getSection("general");
  EXPECT_EQ(general.getString("Name"), "Map");
  EXPECT_EQ(general.getNumber("Count"), 3);
  EXPECT_TRUE(general.getBool("On"));
  EXPECT_EQ(general.getKeyArray("List"), (IniList{"a", "b"}));
  // A section that is not an object is skipped with a message, and the others are still read.
  EXPECT_EQ(ini.getSection("Bad"), nullptr);
  EXPECT_TRUE(
      log.contains("Section \"Bad\" of the structured data is not an object of keys; it is skipped."));
  // A root that is not an object gives an empty file and a message; nothing is thrown.
  EXPECT_TRUE(IniFile::fromJson(nlohmann::json::array()).sections().empty());
  EXPECT_TRUE(log.contains("IniFile: Constructor called with unknown source type."));
}

TEST(IniFile, SectionReferencesSurviveAddingSections) {
  IniFile ini;
  IniSection& first = ini.getOrCreateSection("First");
  // A hundred more sections would make a plain vector of sections grow and move its elements,
  // leaving first dangling. Callers may hold such references, so the storage has to keep sections
  // in place.
  for (int i = 0; i < 100; ++i) ini.getOrCreateSection(fmt::format("S{}", i));
  first.set("Key", "v");
  EXPECT_EQ(ini.getSection("first")->getString("Key"), "v");
}

}  // namespace
}  // namespace veldrun
