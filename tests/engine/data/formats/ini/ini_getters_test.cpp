// The typed getters: the number, fixed-point, boolean, list and enumeration rules.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "common/log.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun {
namespace {

// Checks how the typed getters of IniSection turn stored text into numbers, fixed-point values,
// booleans, lists and enumerations. sectionWith stores one value directly, so the text reaches the
// getter without the trimming and comment cutting of the parser. It names the section "Test", the
// name that the expected warnings carry. Log captures tell a silent fall back to the default from
// one that warns, and several tests compare the whole message, so its wording is part of what they
// fix.
IniSection sectionWith(std::string_view value) {
  IniSection section("Test");
  section.set("Key", std::string(value));
  return section;
}

// The text is a view, so a case must point at a literal or at other storage that outlives it.
struct NumberCase {
  std::string_view text;
  std::optional<double> expected;  // nullopt: invalid, one warning, the default
};

TEST(IniGetters, NumberRuleAcceptsOnlyWholeNumbers) {
  // A prefix form takes no sign and needs digits valid in its base: 0x1F is 16 + 15 = 31 and 0o17
  // is 8 + 7 = 15, while -0x10, 0x and 0b2 fail. One percent sign divides by 100, so 150% is 1.5,
  // and a second one makes the text invalid. Infinity has to be spelled out.
  const NumberCase cases[] = {
      {"12", 12},
      {"-3.5", -3.5},
      {".5", 0.5},
      {"1e3", 1000},
      {" 7 ", 7},
      {"0x1F", 31},
      {"0X1f", 31},
      {"0b101", 5},
      {"0o17", 15},
      {"Infinity", INFINITY},
      {"-Infinity", -INFINITY},
      {"+Infinity", INFINITY},
      {"25%", 0.25},
      {"150%", 1.5},
      {"0.01", 0.01},
      {"0,01", std::nullopt},
      {"12px", std::nullopt},
      {"-0x10", std::nullopt},
      {"0x", std::nullopt},
      {"0b2", std::nullopt},
      {"1e", std::nullopt},
      {"abc", std::nullopt},
      {"inf", std::nullopt},
      {"50%%", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    LogCapture log;
    double value = sectionWith(c.text).getNumber("Key", -42);
    // Asks whether a number is expected at all, so a case that expects 0 would still count as
    // valid.
    if (c.expected) {
      EXPECT_EQ(value, *c.expected);
      EXPECT_EQ(log.count(LogLevel::Warn), 0u);
    } else {
      EXPECT_EQ(value, -42);
      // ASSERT, because the next check reads the first line and must not run when there is none.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0], "[IniSection: Test] Invalid value for key \"Key\". \"" + std::string(c.text) +
                                    "\" is not a valid number or percentage string.");
    }
  }
}

TEST(IniGetters, EmptyMissingAndListValuesGiveTheDefaultSilently) {
  LogCapture log;
  IniSection section("S");
  section.set("Empty", std::string());
  section.set("List", IniList{"1", "2"});
  EXPECT_EQ(section.getNumber("Empty", 5), 5);
  EXPECT_EQ(section.getNumber("Missing", 6), 6);
  // A list is not a single value, so the scalar getters treat it like a missing key and do not try
  // its first element.
  EXPECT_EQ(section.getNumber("List", 7), 7);
  EXPECT_EQ(section.getString("List", "d"), "d");
  EXPECT_EQ(section.getString("Missing"), "");
  EXPECT_EQ(log.records().size(), 0u);
}

TEST(IniGetters, FixedPointTruncatesAndWrapsTo32Bits) {
  // The value is multiplied by 65536, cut to a whole number, wrapped to a signed 32-bit integer
  // and divided by 65536 again. 1.00001 gives 65536.66, cut to 65536, so 1. 40000 gives
  // 2621440000; less 2^32 that is -1673527296, and divided again -25536. The infinities give 0.
  const std::pair<std::string_view, double> cases[] = {
      {"1.00001", 1},
      {"0.5", 0.5},
      {"-1.5", -1.5},
      {"0.1", 6553 / 65536.0},  // truncated toward zero, not rounded
      {"-0.1", -6553 / 65536.0},
      {"40000", -25536},  // 40000 · 65536 wraps past 2^31
      {"Infinity", 0},
      {"-Infinity", 0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(sectionWith(text).getFixed("Key"), expected);
  }
}

TEST(IniGetters, BooleansAreLenientAndSilent) {
  const std::pair<std::string_view, bool> cases[] = {
      {"Yes", true}, {" on ", true}, {"TRUE", true}, {"1", true},
      {"no", false}, {"Off", false}, {"0", false},   {"false", false},
  };
  // The default is the opposite of the expected value, so a word that is not recognised fails the
  // check.
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(sectionWith(text).getBool("Key", !expected), expected) << text;
  LogCapture log;
  EXPECT_TRUE(sectionWith("y").getBool("Key", true));
  // Read with both defaults, since one call alone could not tell an unknown word from a recognised
  // one.
  EXPECT_FALSE(sectionWith("y").getBool("Key", false));
  EXPECT_TRUE(sectionWith("").getBool("Key", true));
  EXPECT_EQ(log.records().size(), 0u);
}

TEST(IniGetters, ListRuleSplitsAtCommasAndTheSpaceAfterThem) {
  // The table fixes which empty elements survive. A double comma between values leaves no gap and
  // a single comma at the end adds nothing, but a leading comma gives an empty first element and
  // "A,," keeps one empty element. A space before a comma stays with its value, as in "A ".
  const std::pair<std::string_view, IniList> cases[] = {
      {"A, B,,C,", {"A", "B", "C"}},
      {"A ,B", {"A ", "B"}},
      {"  A,\tB  ", {"A", "B"}},
      {",5", {"", "5"}},
      {"A,,", {"A", ""}},
      {"single", {"single"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(sectionWith(text).getArray("Key"), expected) << text;
  EXPECT_EQ(sectionWith("").getArray("Key", {"d"}), IniList{"d"});
  // A lone comma counts as no list at all, so the default comes back and not a list of empty
  // strings.
  EXPECT_EQ(sectionWith(",").getArray("Key", {"d"}), IniList{"d"});
}

TEST(IniGetters, TypedListsFailWholeOnOneBadElement) {
  // Each element follows the rule for single numbers, so 50% becomes 0.5 here too.
  EXPECT_EQ(sectionWith("1, 2.5, 50%").getNumberArray("Key"), (std::vector<double>{1, 2.5, 0.5}));
  EXPECT_EQ(sectionWith("1.00001, 0.5").getFixedArray("Key"), (std::vector<double>{1, 0.5}));
  {
    LogCapture log;
    // The valid 1 and 3 are dropped along with x; a caller gets the full list or its default,
    // never a shortened list.
    EXPECT_EQ(sectionWith("1,x,3").getNumberArray("Key", {9}), std::vector<double>{9});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "[IniSection: Test] Invalid value in array for key \"Key\". \"x\" is not a valid number. "
              "Original string: \"1,x,3\"");
  }
  {
    LogCapture log;
    // The leading comma yields an empty first element, which fails the list with a message of its
    // own.
    EXPECT_EQ(sectionWith(",5").getNumberArray("Key", {9}), std::vector<double>{9});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "[IniSection: Test] Invalid empty value in array for key \"Key\". Original string: \",5\"");
  }
}

// The values leave a gap at 3 and 4, which the numeric test below uses as a number without a
// member.
enum class Armor { None = 0, Flak = 1, Plate = 2, Heavy = 5 };
// The getters see only these pairs, so each number has to match its enumerator in Armor.
constexpr IniEnumMember kArmor[] = {{"none", 0}, {"flak", 1}, {"plate", 2}, {"heavy", 5}};

TEST(IniGetters, EnumerationsByNameAliasOrNumber) {
  EXPECT_EQ(sectionWith(" flak ").getEnum("Key", Armor::None, kArmor), Armor::Flak);
  // An alias leads to a member name and not to a number: "Steel" matches steel when case is
  // ignored, steel stands for plate, and plate is 2.
  constexpr std::pair<std::string_view, std::string_view> aliases[] = {{"steel", "plate"}};
  EXPECT_EQ(
      sectionWith("Steel").getEnum("Key", Armor::None, kArmor, {.caseInsensitive = true, .aliases = aliases}),
      Armor::Plate);
  EXPECT_EQ(sectionWith("HEAVY").getEnum("Key", Armor::None, kArmor, {.caseInsensitive = true}),
            Armor::Heavy);
  {
    LogCapture log;
    // Case counts unless the options say otherwise, so HEAVY is refused here although the call
    // above accepted it.
    EXPECT_EQ(sectionWith("HEAVY").getEnum("Key", Armor::None, kArmor), Armor::None);
    EXPECT_EQ(sectionWith("5").getEnum("Key", Armor::Flak, kArmor), Armor::Flak);  // numbers are not names
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0],
              "[IniSection: Test] Invalid value for key \"Key\". \"HEAVY\" is not an accepted enum value.");
  }
  EXPECT_EQ(sectionWith("5").getEnumNumeric("Key", Armor::None, kArmor), Armor::Heavy);
  // The numeric getter still accepts names.
  EXPECT_EQ(sectionWith("plate").getEnumNumeric("Key", Armor::None, kArmor), Armor::Plate);
  {
    LogCapture log;
    // 3 lies between Plate and Heavy, so it is refused even though it is a well-formed number.
    EXPECT_EQ(sectionWith("3").getEnumNumeric("Key", Armor::Flak, kArmor), Armor::Flak);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(
        log.lines()[0],
        "[IniSection: Test] Invalid value for key \"Key\". \"3\" is not an accepted numeric enum value.");
  }
  // A braced default gives the compiler no type to deduce from, so the element type is written
  // out.
  EXPECT_EQ(sectionWith("flak, plate").getEnumArray<Armor>("Key", {}, kArmor),
            (std::vector<Armor>{Armor::Flak, Armor::Plate}));
  {
    LogCapture log;
    // One unknown name drops the valid flak as well, and the default list comes back.
    EXPECT_EQ(sectionWith("flak, wood").getEnumArray<Armor>("Key", {Armor::None}, kArmor),
              std::vector<Armor>{Armor::None});
    EXPECT_EQ(sectionWith(",flak").getEnumArray<Armor>("Key", {}, kArmor), std::vector<Armor>{});
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(
        log.lines()[0],
        "[IniSection: Test] Invalid value \"wood\" in enum array for key \"Key\". Original: \"flak, wood\"");
    EXPECT_EQ(
        log.lines()[1],
        "[IniSection: Test] Invalid empty value in enum array for key \"Key\". Original string: \",flak\"");
  }
}

TEST(IniGetters, NumericIndexHelpers) {
  IniSection section("List");
  // "1.5", "x" and the twenty-digit key, which is too large for 64 bits, do not raise the highest
  // index, so 12 remains. Their presence does not stop the section from counting as a numeric list
  // either.
  for (const char* key : {"3", "12", "012", "1.5", "x", "99999999999999999999"}) section.set(key, "v");
  EXPECT_EQ(section.getHighestNumericIndex(), 12);
  EXPECT_TRUE(section.isNumericIndexArray());
  IniSection named("Named");
  named.set("Name", "v");
  // -1 means that no key is an index, which leaves 0 free as a real answer.
  EXPECT_EQ(named.getHighestNumericIndex(), -1);
  EXPECT_FALSE(named.isNumericIndexArray());
}

TEST(IniGetters, ConcatenatedValuesFollowEntryOrder) {
  IniSection section("Pack");
  section.set("1", "AB");
  section.set("2", IniList{"C", "D"});
  section.set("3", "E");
  // List elements are joined where their entry stands and without a separator: AB, then C and D,
  // then E.
  EXPECT_EQ(section.getConcatenatedValues(), "ABCDE");
  section.set("Key", IniList{"x", "y"});
  EXPECT_EQ(section.getKeyArray("Key"), (IniList{"x", "y"}));
  // The key "1" holds a plain string, so the default is returned and the string is not wrapped
  // into a list.
  EXPECT_EQ(section.getKeyArray("1", {"d"}), IniList{"d"});
}

}  // namespace
}  // namespace veldrun
