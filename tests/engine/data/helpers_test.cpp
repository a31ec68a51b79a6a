/*
 * Checks the small helpers under the data layer: checksums, the map digest built on them, Base64,
 * big-endian UTF-16 and padded numbers, and the file views the format readers work on. Most tests
 * compare against fixed expected values, while the digest is compared with what printf makes of
 * the same checksum. The file test writes a real file to a temporary folder and expects reading
 * and mapping it to behave alike.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/log.h"
#include "engine/data/base64.h"
#include "engine/data/binary_string.h"
#include "engine/data/crc32.h"
#include "engine/data/io_errors.h"
#include "engine/data/map_digest.h"
#include "engine/data/virtual_file.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

TEST(Crc32, StandardCheckValuesAndIncrementalUse) {
  EXPECT_EQ(Crc32::calculateCrc("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32::calculateCrc(""), 0u);
  Crc32 running;
  // Feeding the text in two pieces must give the checksum of the whole, so the state between calls
  // may not be finalised early.
  running.append("1234").append("56789");
  EXPECT_EQ(running.get(), 0xCBF43926u);
  // Another initial value is also the final exclusive-or: an empty input gives 0.
  EXPECT_EQ(Crc32::calculateCrc("", 0x12345678u), 0u);
  EXPECT_NE(Crc32::calculateCrc("123456789", 0), Crc32::calculateCrc("123456789"));
}

TEST(MapDigest, LowerCaseHexWithoutLeadingZeros) {
  // Find a short input whose checksum has leading zero digits and compare with printf.
  std::string input;
  // The loop has no upper limit. It ends at the first number whose checksum is below 0x10000000
  // and so prints with fewer than eight digits, which is true of about one value in sixteen.
  for (uint32_t i = 0;; ++i) {
    input = std::to_string(i);
    if (Crc32::calculateCrc(input) < 0x10000000u) break;
  }
  auto bytes = std::span(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  char expected[16];
  std::snprintf(expected, sizeof expected, "%x", Crc32::calculateCrc(input));
  EXPECT_EQ(computeMapDigest(bytes), expected);
  // Empty input has checksum 0, and that still prints one digit.
  EXPECT_EQ(computeMapDigest({}), "0");
}

TEST(Base64, EncodeDecodeAndValidation) {
  struct Case {
    std::string bytes, text;
  };
  // The last case needs an explicit length because of its zero byte. FF 00 10 splits into the
  // six-bit values 63, 48, 0 and 16, which are "/", "w", "A" and "Q".
  for (const Case& c : {Case{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {std::string("\xFF\x00\x10", 3), "/wAQ"}}) {
    EXPECT_EQ(base64::encode(c.bytes), c.text);
    EXPECT_EQ(base64::decode(c.text), c.bytes);
  }
  EXPECT_EQ(base64::decode("Zm9v\nYmFy"), "foobar");
  // Missing padding is accepted, but a single left-over character holds just six bits, too few for
  // a byte, and is refused.
  EXPECT_EQ(base64::decode("Zg"), "f");
  EXPECT_FALSE(base64::decode("Z").has_value());
  EXPECT_FALSE(base64::decode("Zm9v!").has_value());

  struct Check {
    const char* text;
    bool valid;
  };
  // This check is stricter than decode: it wants full groups of four and rejects empty text, which
  // decode accepts.
  for (Check c : {Check{"", false},
                  {"abc", false},
                  {"abcd", true},
                  {"ab==", true},
                  {"a===", false},
                  {"ab=c", false},
                  {"ab!d", false}}) {
    EXPECT_EQ(base64::isBase64(c.text), c.valid) << c.text;
  }
}

TEST(BinaryString, Utf16PairsAndPadding) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x00A" would
  // be the one byte 0x0A.
  EXPECT_EQ(utf16ToBigEndianBytes(u"A\x4E2D"), std::string("\x00"
                                                           "A"
                                                           "\x4E\x2D",
                                                           4));
  EXPECT_EQ(utf16FromBigEndianBytes(std::string("\x00"
                                                "A"
                                                "\x4E\x2D",
                                                4)),
            u"A\x4E2D");
  LogCapture capture;
  EXPECT_EQ(utf16FromBigEndianBytes(std::string("\x00"
                                                "A"
                                                "\x4E",
                                                3)),
            u"A");
  EXPECT_TRUE(capture.contains("UTF-16 text of an odd number of bytes: the last byte is ignored."));
  EXPECT_EQ(padWithZeros(1), "0001");
  EXPECT_EQ(padWithZeros(7, "00"), "07");
  EXPECT_EQ(padWithZeros(12345), "12345");
  EXPECT_TRUE(equalsIgnoreCaseOrBothMissing(std::nullopt, std::nullopt));
  EXPECT_FALSE(equalsIgnoreCaseOrBothMissing(std::string("a"), std::nullopt));
  EXPECT_TRUE(equalsIgnoreCaseOrBothMissing(std::string("ra2.MIX"), std::string("RA2.mix")));
}

TEST(VirtualFile, WindowsAndRealFiles) {
  testing::TempDir dir;
  { std::ofstream(dir / "ra2.mix", std::ios::binary) << "0123456789"; }
  // The stream that wrote the file was destroyed at the end of its block, so the content is on
  // disk before either kind of view opens it.
  for (VirtualFile whole : {VirtualFile::fromRealFile((dir / "ra2.mix").string()),
                            VirtualFile::fromMappedFile((dir / "ra2.mix").string())}) {
    EXPECT_EQ(whole.filename(), "ra2.mix");
    // Offset 2 and length 3 of "0123456789" give "234".
    VirtualFile member = VirtualFile::factory(whole.stream(), "member.ini", 2, 3);
    EXPECT_EQ(member.getSize(), 3u);
    EXPECT_EQ(member.readAsString(), "234");
    EXPECT_EQ(member.getBytes().data(), whole.getBytes().data() + 2);  // no copy
  }
  try {
    VirtualFile::fromRealFile((dir / "missing.mix").string());
    FAIL();
  } catch (const IOError& e) {
    // The message names the file without its folder.
    EXPECT_STREQ(e.what(), "File \"missing.mix\" could not be read (ENOENT)");
  }
}

}  // namespace
}  // namespace veldrun
