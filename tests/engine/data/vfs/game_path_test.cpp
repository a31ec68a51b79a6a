/*
 * Checks how game paths are cleaned up or refused, and how numbered copy suffixes are split off
 * file names. A refusal is visible in two ways, as an empty optional from tryNormalizeGamePath and
 * as a GamePathError with a message from normalizeGamePath, and the table holds both to the same
 * inputs.
 */
#include <gtest/gtest.h>

#include "engine/data/vfs/game_path.h"

namespace veldrun {
namespace {

TEST(GamePath, NormalisesOrRejects) {
  struct Case {
    const char* input;
    const char* normalized;  // nullptr: rejected with `error`
    const char* error;
  };
  const Case cases[] = {
      {"INI\\rulesmd.ini", "INI/rulesmd.ini", nullptr},
      {"a//./b/", "a/b", nullptr},
      {"./rules.ini", "rules.ini", nullptr},
      {"/etc/passwd", nullptr, "Absolute game path is not allowed: \"/etc/passwd\""},
      {"\\\\server\\x", nullptr, "Absolute game path is not allowed: \"\\\\server\\x\""},
      {"C:\\game\\ra2.mix", nullptr, "Absolute game path is not allowed: \"C:\\game\\ra2.mix\""},
      {"maps/../../x", nullptr, "Unsafe game path: \"maps/../../x\""},
      {"a/b:c", nullptr, "Unsafe game path: \"a/b:c\""},
      {"./", nullptr, "Empty game path: \"./\""},
      {"", nullptr, "Empty game path: \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    if (c.normalized) {
      EXPECT_EQ(normalizeGamePath(c.input), c.normalized);
    } else {
      EXPECT_FALSE(tryNormalizeGamePath(c.input).has_value());
      try {
        normalizeGamePath(c.input);
        FAIL();
      } catch (const GamePathError& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
    }
  }
  // The length 3 keeps the embedded null byte. Built from the bare literal, the string would end
  // at a, which is an acceptable path.
  EXPECT_FALSE(tryNormalizeGamePath(std::string("a\0b", 3)).has_value());
  // The key also folds letter case, which normalising alone leaves as it was.
  EXPECT_EQ(canonicalGameKey("INI\\RulesMD.ini"), "ini/rulesmd.ini");
  EXPECT_EQ(gamePathLeaf("INI/rulesmd.ini"), "rulesmd.ini");
}

TEST(GamePath, CopySuffixes) {
  struct Case {
    const char* segment;
    const char* canonical;
    int index;
  };
  // A suffix counts only with a space before the bracket, a number above 0 and a name in front of
  // it. Otherwise the segment comes back unchanged with index 0.
  const Case cases[] = {
      {"ra2 (1).mix", "ra2.mix", 1},     {"ra2  (12).mix", "ra2.mix", 12},  {"Maps (3)", "Maps", 3},
      {"ra2.mix", "ra2.mix", 0},         {"ra2 (0).mix", "ra2 (0).mix", 0}, {"ra2(1).mix", "ra2(1).mix", 0},
      {"ra2 (x).mix", "ra2 (x).mix", 0}, {" (1).mix", " (1).mix", 0},
  };
  for (const Case& c : cases) {
    CopySuffix suffix = parseCopySuffix(c.segment);
    EXPECT_EQ(suffix.canonicalSegment, c.canonical) << c.segment;
    EXPECT_EQ(suffix.copyIndex, c.index) << c.segment;
  }
}

}  // namespace
}  // namespace veldrun
