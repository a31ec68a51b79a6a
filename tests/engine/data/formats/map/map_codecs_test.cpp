// The block codecs of map packs: LCW commands and their bounds, LZO errors.
#include <gtest/gtest.h>

#include "engine/data/base64.h"
#include "engine/data/binary_string.h"
#include "engine/data/formats/map/lcw_codec.h"
#include "engine/data/formats/map/map_errors.h"
#include "engine/data/formats/map/map_pack.h"

namespace veldrun {
namespace {

std::vector<uint8_t> lcwDecode(std::vector<uint8_t> input, size_t outputSize) {
  std::vector<uint8_t> output(outputSize, 0xAA);
  lcw::decodeBlock(input, output);
  return output;
}

std::string lcwError(std::vector<uint8_t> input, size_t outputSize) {
  try {
    lcwDecode(std::move(input), outputSize);
  } catch (const MapFileError& e) {
    return e.what();
  }
  return "no error";
}

TEST(LcwCodec, Commands) {
  // 0x80 ends the block at once.
  EXPECT_EQ(lcwDecode({0x80, 0x83, 1, 2, 3}, 2), (std::vector<uint8_t>{0xAA, 0xAA}));
  // 0x83 copies three literal bytes.
  EXPECT_EQ(lcwDecode({0x83, 1, 2, 3, 0x80}, 3), (std::vector<uint8_t>{1, 2, 3}));
  // 0xFE with count 5 and value 7 writes five bytes 7.
  EXPECT_EQ(lcwDecode({0xFE, 5, 0, 7, 0x80}, 5), (std::vector<uint8_t>(5, 7)));
  // A relative copy of distance 1 repeats the previous byte (3 + 1 bytes).
  EXPECT_EQ(lcwDecode({0x81, 9, 0x10, 1, 0x80}, 5), (std::vector<uint8_t>(5, 9)));
  // A short absolute copy (3 + 1 bytes from position 0), overlapping its own output.
  EXPECT_EQ(lcwDecode({0x82, 1, 2, 0xC1, 0, 0, 0x80}, 6), (std::vector<uint8_t>{1, 2, 1, 2, 1, 2}));
  // A long absolute copy: 0xFF, count, source.
  EXPECT_EQ(lcwDecode({0x82, 4, 5, 0xFF, 2, 0, 0, 0, 0x80}, 4), (std::vector<uint8_t>{4, 5, 4, 5}));
  // Running out of commands exactly ends the block too.
  EXPECT_EQ(lcwDecode({0x81, 6}, 1), std::vector<uint8_t>{6});
}

TEST(LcwCodec, EveryCommandIsBoundsChecked) {
  EXPECT_EQ(lcwError({0xC0, 0, 0}, 8), "srcIndex >= destIndex 0 0");
  EXPECT_EQ(lcwError({0x81, 1, 0xFF, 1, 0, 5, 0}, 8), "srcIndex >= destIndex 5 1");
  EXPECT_EQ(lcwError({0x81, 1, 0xFF, 1, 0, 0xFF, 0xFF}, 8), "srcIndex >= destIndex -1 1");
  EXPECT_EQ(lcwError({0x81, 1, 0x00, 5}, 8), "LCW relative source below the block start: distance 5 at 1");
  EXPECT_EQ(lcwError({0xFE, 0x00, 0x80, 7}, 40000), "LCW decode failed: negative count -32768 at 3");
  EXPECT_EQ(lcwError({0xFE, 9, 0, 7}, 8), "LCW decode failed: output overrun at input 4, output 0");
  EXPECT_EQ(lcwError({0x85, 1, 2}, 8), "LCW decode failed: input overrun at input 1, output 0");
  EXPECT_EQ(lcwError({0xFE, 9}, 8), "LCW decode failed: input overrun at input 2, output 0");
}

TEST(LcwCodec, EncoderOutputDecodesBack) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 3000; ++i) data.push_back(static_cast<uint8_t>(i % 7 == 0 ? 255 : (i * 37) % 11));
  data.insert(data.end(), 500, 255);
  std::vector<uint8_t> encoded = lcw::encodeBlock(data);
  EXPECT_LT(encoded.size(), data.size());
  EXPECT_EQ(lcwDecode(encoded, data.size()), data);
}

std::string packText(const std::vector<uint8_t>& blocks) {
  return base64::encode(bytesToBinaryString(blocks));
}

std::string packError(const std::vector<uint8_t>& blocks, PackCodec codec, size_t outputSize) {
  IniSection section("Pack");
  section.set("1", packText(blocks));
  try {
    decodePack(section, codec, outputSize);
  } catch (const MapFileError& e) {
    return e.what();
  }
  return "no error";
}

TEST(MapPack, BlocksAreCheckedAgainstInputAndOutput) {
  IniSection section("Pack");
  std::vector<uint8_t> bytes(100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * i);
  for (PackCodec codec : {PackCodec::Lzo, PackCodec::Lcw}) {
    encodePack(section, bytes, codec, 32);
    EXPECT_EQ(decodePack(section, codec, bytes.size()), bytes);
    // Zero sizes end the data; the rest of the output stays zero.
    EXPECT_EQ(decodePack(section, codec, bytes.size() + 10).size(), bytes.size() + 10);
  }
  // A block claiming more input than there is, or more output than is left.
  EXPECT_EQ(packError({10, 0, 4, 0, 1, 2}, PackCodec::Lzo, 64), "MiniLzo decode failed with code -4");
  EXPECT_EQ(packError({2, 0, 100, 0, 1, 2}, PackCodec::Lzo, 64), "MiniLzo decode failed with code -5");
  EXPECT_EQ(packError({10, 0, 4, 0, 1, 2}, PackCodec::Lcw, 64), "LCW decode failed: input overrun");
  EXPECT_EQ(packError({2, 0, 100, 0, 0x80, 0}, PackCodec::Lcw, 64), "LCW decode failed: output overrun");
  // Garbage LZO data fails with the decoder's code.
  EXPECT_EQ(packError({3, 0, 16, 0, 0xFF, 0xFF, 0xFF}, PackCodec::Lzo, 64)
                .rfind("MiniLzo decode failed with code -", 0),
            0u);
  section = IniSection("Pack");
  section.set("1", "not base64!");
  EXPECT_THROW(decodePack(section, PackCodec::Lzo, 4), MapFileError);
}

}  // namespace
}  // namespace veldrun
