/*
 * Pins down the text helpers with fixed examples: case folding limited to ASCII, trimming and
 * splitting, and conversion between UTF-8, UTF-16, Latin-1 and code points. Malformed input is
 * expected to yield U+FFFD in the output, not an error, and toValidUtf8 is held to the same
 * replacements as utf8ToCodePoints.
 */
#include "common/text.h"

#include <gtest/gtest.h>

namespace veldrun::text {
namespace {

TEST(Text, CaseInsensitiveComparisonFoldsAsciiOnly) {
  EXPECT_TRUE(equalsIgnoreCase("RULES.INI", "rules.ini"));
  EXPECT_FALSE(equalsIgnoreCase("\xC3\x84", "\xC3\xA4"));  // Ä vs ä stay apart
  EXPECT_LT(compareIgnoreCase("abc", "ABD"), 0);
  EXPECT_GT(compareIgnoreCase("abcd", "ABC"), 0);
  EXPECT_TRUE(startsWithIgnoreCase("TileSet0001", "tileset"));
  EXPECT_TRUE(endsWithIgnoreCase("ra2.MIX", ".mix"));
}

TEST(Text, TrimAndSplit) {
  EXPECT_EQ(trim(" \t a b \r\n"), "a b");
  // Empty fields are kept, and an empty input gives one empty field, not an empty list.
  EXPECT_EQ(split("a,,b", ','), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(split("", ','), (std::vector<std::string_view>{""}));
}

TEST(Text, Utf16RoundTripWithSurrogates) {
  std::string utf8 = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // A é 中 😀
  std::u16string utf16 = utf8ToUtf16(utf8);
  // The emoji is U+1F600: less 0x10000 that is 0xF600, whose upper ten bits 0x3D give 0xD83D and
  // lower ten bits 0x200 give 0xDE00.
  EXPECT_EQ(utf16, (std::u16string{u'A', 0xE9, 0x4E2D, 0xD83D, 0xDE00}));
  EXPECT_EQ(utf16ToUtf8(utf16), utf8);
}

TEST(Text, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");  // lone high surrogate
  EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");        // lone low surrogate
  EXPECT_EQ(utf8ToCodePoints("\xFFz"), (std::u32string{0xFFFD, U'z'}));
  EXPECT_EQ(utf8ToCodePoints("\xE4\xB8"), (std::u32string{0xFFFD}));         // truncated sequence
  EXPECT_EQ(utf8ToCodePoints("\xED\xA0\x80"), (std::u32string(3, 0xFFFD)));  // encoded surrogate
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));
  EXPECT_TRUE(isValidUtf8("plain"));
}

TEST(Text, ToValidUtf8ReplacesLikeTheDecoder) {
  for (std::string_view input : {"plain", "A\xC3\xA9\xF0\x9F\x98\x80", "\xFFz", "\xE4\xB8", "\xED\xA0\x80",
                                 "\xC0\xAFok\xF4\x90\x80\x80"}) {
    EXPECT_EQ(toValidUtf8(input), codePointsToUtf8(utf8ToCodePoints(input))) << input;
  }
  // The two bytes of the cut-off sequence share one replacement, and the x after them must
  // survive.
  EXPECT_EQ(toValidUtf8("\xE4\xB8x"), "\xEF\xBF\xBDx");
}

TEST(Text, Latin1) {
  EXPECT_EQ(latin1ToUtf8("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(utf8ToLatin1("\xC3\xA9\xE4\xB8\xAD"), "\xE9?");
}

}  // namespace
}  // namespace veldrun::text
