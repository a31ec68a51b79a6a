// The bounded printf-style formatter used for texts from string tables.
#include <gtest/gtest.h>

#include "engine/data/strings/printf_format.h"

namespace veldrun {
namespace {

// An expected value of nullopt means that the formatter must refuse the pattern or its arguments,
// not return a partial text.
struct FormatCase {
  const char* pattern;
  std::vector<FormatValue> arguments;
  std::optional<std::string> expected;
};

TEST(PrintfFormat, ConversionsFlagsWidthAndPrecision) {
  // Width and precision count characters, not bytes, so "%.2s" keeps "hé". Numbers given as text
  // are converted, fractions are cut off for %d, and -1 wraps to 32 bits for %u. An explicit
  // position does not advance the running one, which is why "%1$s %s %s" gives "a a b". Positions
  // start at 1, so "%0$s" is refused.
  const FormatCase cases[] = {
      {"plain", {}, "plain"},
      {"100%%", {}, "100%"},
      {"[%5s]", {"ab"}, "[   ab]"},
      {"[%-5s]", {"ab"}, "[ab   ]"},
      {"[%.2s]", {"héllo"}, "[hé]"},
      {"[%4s]", {"é"}, "[   é]"},
      {"%d", {42.9}, "42"},
      {"%i", {"-7"}, "-7"},
      {"%05d", {-42}, "-0042"},
      {"%+d %+d", {3, -3}, "+3 -3"},
      {"% d", {3}, " 3"},
      {"%u", {-1}, "4294967295"},
      {"%x %X %o %b", {255, 255, 8, 5}, "ff FF 10 101"},
      {"%c", {65}, "A"},
      {"%.2f", {3.14159}, "3.14"},
      {"%f", {1.5}, "1.500000"},
      {"%08.3f", {-1.5}, "-001.500"},
      {"%e", {1234.5}, "1.234500e+03"},
      {"%g", {0.0001}, "0.0001"},
      {"%s", {2.5}, "2.5"},
      {"%2$s %1$s", {"a", "b"}, "b a"},
      {"%1$s %s %s", {"a", "b"}, "a a b"},
      {"%(name)s", {"a"}, std::nullopt},  // no such named argument
      // Errors: missing or wrong arguments, bad placeholders, limits.
      {"%s %s", {"a"}, std::nullopt},
      {"%d", {"x"}, std::nullopt},
      {"%d", {""}, std::nullopt},
      {"%q", {1}, std::nullopt},
      {"%", {1}, std::nullopt},
      {"%5", {1}, std::nullopt},
      {"%0$s", {1}, std::nullopt},
      {"%3$s", {1}, std::nullopt},
      {"%999s", {"a"}, std::nullopt},
      {"%.9999f", {1}, std::nullopt},
      {"%n", {1}, std::nullopt},
      {"%ls", {"a"}, std::nullopt},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(formatPrintf(c.pattern, FormatArguments{c.arguments, {}}), c.expected) << c.pattern;
  }
}

TEST(PrintfFormat, NamedPlaceholdersDoNotMixWithPositionalOnes) {
  FormatArguments named;
  named.named.insert("name", FormatValue("Tanya"));
  named.named.insert("count", FormatValue(3));
  EXPECT_EQ(formatPrintf("%(name)s has %(count)d", named), "Tanya has 3");
  EXPECT_EQ(formatPrintf("%(missing)s", named), std::nullopt);
  // One positional argument is enough to make the mixed pattern meaningful, and it is still
  // refused.
  named.positional.push_back(FormatValue("x"));
  EXPECT_EQ(formatPrintf("%(name)s %s", named), std::nullopt);
  // Positional values come first, then the named ones in the order they were inserted, not sorted
  // by name.
  EXPECT_EQ(named.joined(), "x Tanya 3");
}

}  // namespace
}  // namespace veldrun
