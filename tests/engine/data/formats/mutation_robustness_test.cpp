// Random mutations of valid files: every reader must either read them or
// fail with one of our errors, never crash (the sanitizers watch), and what
// it decodes must stay within its caps.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "common/log.h"
#include "engine/data/formats/audio/bag_sounds.h"
#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/formats/hva/hva_file.h"
#include "engine/data/formats/pcx/pcx_file.h"
#include "engine/data/formats/pcx/pcx_writer.h"
#include "engine/data/formats/shp/image_utils.h"
#include "engine/data/formats/shp/shp_writer.h"
#include "engine/data/formats/tmp/tmp_cell_bitmap.h"
#include "engine/data/formats/vxl/voxel_mesh.h"
#include "engine/data/formats/vxl/vxl_writer.h"

namespace veldrun {
namespace {

// This counts one fuzz call, so tests that call fuzz three times, such as Pcx, run 1200 inputs.
constexpr int kMutationsPerFormat = 400;

// Takes the bytes by value, so the caller's valid file stays intact, and applies one to six edits
// on top of each other. All randomness comes from the generator passed in, so a seed settles the
// whole series of inputs.
std::vector<uint8_t> mutate(std::vector<uint8_t> bytes, std::mt19937& random) {
  // Gives 0 to n - 1. n must be at least 1, because n - 1 would wrap around for 0; the loop below
  // keeps to that by stopping once no bytes are left.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  const int edits = 1 + static_cast<int>(pick(6));
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    switch (pick(5)) {
      case 0:  // one random byte
        bytes[pick(bytes.size())] = static_cast<uint8_t>(random());
        break;
      case 1: {  // an extreme 32-bit value, where sizes and offsets live
        const uint32_t extremes[] = {0, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFF, 0x8000, 0x10000};
        const size_t at = pick(bytes.size());
        const uint32_t value = extremes[pick(std::size(extremes))];
        // Writes the value low byte first and clips it at the end of the buffer: at two bytes
        // before the end, just the low half lands.
        for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
          bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
        break;
      }
      case 2:  // truncation
        // The + 1 lets the new size equal the old one, which changes nothing, or be 0, which ends
        // the edits.
        bytes.resize(pick(bytes.size() + 1));
        break;
      case 3:  // a flipped bit in the header
        // The minimum keeps the pick inside files shorter than 64 bytes.
        bytes[pick(std::min<size_t>(bytes.size(), 64))] ^= static_cast<uint8_t>(1u << pick(8));
        break;
      default:  // inserted garbage
        // Inserts 1 to 16 copies of one byte value. What follows moves back, so offsets stored in
        // the file no longer point at their data.
        bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(pick(bytes.size() + 1)), pick(16) + 1,
                     static_cast<uint8_t>(random()));
        break;
    }
  }
  return bytes;
}

// Runs `read` on many mutations of `valid`; our errors are fine, anything else fails.
void fuzz(const std::vector<uint8_t>& valid, uint32_t seed,
          const std::function<void(const std::vector<uint8_t>&)>& read) {
  // The fixed seed repeats the same mutations on each run, so a failure can be reproduced.
  std::mt19937 random(seed);
  LogCapture quiet;
  for (int i = 0; i < kMutationsPerFormat; ++i) {
    // Each round starts again from the valid file; damage does not build up from one round to the
    // next.
    std::vector<uint8_t> bytes = mutate(valid, random);
    // Error and what derives from it count as a proper refusal. Other exceptions, such as
    // std::bad_alloc or std::out_of_range, leave this function and fail the test.
    try {
      read(bytes);
    } catch (const Error&) {
    }
    // Drops the messages of this input, so that they do not pile up over the rounds.
    quiet.clear();
  }
}

TEST(MutationRobustness, Shp) {
  ShpFile shp("m.shp");
  for (int f = 0; f < 6; ++f) {
    // The widths run from 7 to 12, so the frames differ in size. Every fourth pixel is 0, which
    // gives the run-length frames transparent runs to encode.
    ShpImage image{f, f, 7 + f, 5, {}};
    for (int i = 0; i < image.width * image.height; ++i)
      image.imageData.push_back(static_cast<uint8_t>(i % 4 ? i : 0));
    shp.addImage(image);
  }
  // One kind per frame, each used twice, so a single file takes the reader through all three
  // decoders.
  const ShpCompression kinds[] = {ShpCompression::RunLength, ShpCompression::RawRows,
                                  ShpCompression::Raw,       ShpCompression::RunLength,
                                  ShpCompression::Raw,       ShpCompression::RawRows};
  fuzz(writeShpFile(shp, kinds), 1, [](const std::vector<uint8_t>& bytes) {
    ShpFile read = ShpFile::fromVirtualFile(VirtualFile::fromBytes(bytes, "m.shp"));
    int64_t decoded = 0;
    for (const ShpImage& image : read.images()) {
      // A frame may come back without data, but if it has data the buffer must match its stated
      // size exactly.
      EXPECT_TRUE(!image.hasData() || image.imageData.size() == size_t(image.width) * image.height);
      decoded += static_cast<int64_t>(image.imageData.size());
    }
    EXPECT_LE(decoded, ShpFile::kMaxDecodedBytes);
    // The bitmap is dropped; the call is here to see that sizes which survived reading can also be
    // drawn.
    convertShpToBitmap(read);
  });
}

TEST(MutationRobustness, VxlAndMeshing) {
  VxlFile vxl;
  vxl.filename = "m.vxl";
  for (int s = 0; s < 2; ++s) {
    VxlSection section;
    section.name = s ? "turret" : "body";
    section.sizeX = 4, section.sizeY = 3, section.sizeZ = 5;
    section.maxBounds = {4, 3, 5};
    for (uint8_t y = 0; y < 3; ++y) {
      for (uint8_t x = 0; x < 4; ++x) {
        VxlSpan span{x, y, {}};
        // Even columns hold voxels at z 0, 2 and 4, odd ones at 1 and 3, so the spans have gaps
        // and two different starts.
        for (uint8_t z = static_cast<uint8_t>(x % 2); z < 5; z += 2)
          span.voxels.push_back({x, y, z, uint8_t(x + 1), uint8_t(z * 40)});
        section.spans.push_back(span);
      }
    }
    vxl.sections.push_back(section);
  }
  fuzz(writeVxlFile(vxl), 2, [](const std::vector<uint8_t>& bytes) {
    VxlFile read = VxlFile::fromVirtualFile(VirtualFile::fromBytes(bytes, "m.vxl"));
    EXPECT_LE(read.voxelCount, bytes.size() / 2);  // two bytes a voxel at least
    for (const VxlSection& section : read.sections) {
      // Meshing large grids is fine but slow under the sanitizers; the grid is at most 255³ anyway.
      if (int64_t{section.sizeX} * section.sizeY * section.sizeZ <= 200000) meshVoxelSection(section);
    }
  });
}

TEST(MutationRobustness, Hva) {
  HvaFile hva;
  for (const char* name : {"a", "b", "c"})
    hva.sections.push_back({name, std::vector<Matrix4>(4, Matrix4::identity())});
  fuzz(writeHvaFile(hva), 3, [](const std::vector<uint8_t>& bytes) {
    HvaFile read = HvaFile::fromVirtualFile(VirtualFile::fromBytes(bytes, "m.hva"));
    size_t matrices = 0;
    for (const HvaSection& section : read.sections) matrices += section.matrices.size();
    // The matrices must be backed by file bytes, 48 for each, so a damaged count cannot make the
    // reader produce more than the input holds.
    EXPECT_LE(matrices * 48, bytes.size());
  });
}

TEST(MutationRobustness, Tmp) {
  TmpFile tmp;
  tmp.width = 2, tmp.height = 2;
  // Four slots but three cells: the last stays empty, so the file also carries a missing cell.
  tmp.images.resize(4);
  for (int i = 0; i < 3; ++i) {
    TmpImage cell;
    cell.x = i * 30, cell.y = i * 15;
    cell.tileData.assign(900, static_cast<uint8_t>(i + 1));
    if (i == 1) {
      cell.hasExtraData = true;
      // 6 by 12 pixels need the 72 bytes assigned below.
      cell.extraX = 30, cell.extraY = -10, cell.extraWidth = 6, cell.extraHeight = 12;
      cell.extraData.assign(72, 5);
    }
    tmp.images[static_cast<size_t>(i)] = cell;
  }
  fuzz(writeTmpFile(tmp), 4, [](const std::vector<uint8_t>& bytes) {
    TmpFile read = TmpFile::fromVirtualFile(VirtualFile::fromBytes(bytes, "m.tem"));
    EXPECT_LE(static_cast<int64_t>(read.images.size()), TmpFile::kMaxCells);
    for (const auto& cell : read.images) {
      // Draws with the block size from the damaged file, not with the usual 60 by 30.
      if (cell) drawTmpCell(*cell, read.blockWidth, read.blockHeight);
    }
    drawTmpTemplate(read);
  });
}

TEST(MutationRobustness, Pcx) {
  std::vector<Color> palette(256, Color{1, 2, 3});
  std::vector<uint8_t> indices(13 * 7);
  // The product wraps at 256 and spreads the values; i = 6 gives 222, which is above 0xC0 and so
  // has to be escaped in PCX run-length data.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 37);
  std::vector<uint8_t> rgb(9 * 4 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 11);
  auto read = [](const std::vector<uint8_t>& bytes) {
    PcxFile pcx(VirtualFile::fromBytes(bytes, "m.pcx"));
    EXPECT_TRUE(bitmapSizeAllowed(pcx.width(), pcx.height()));
  };
  fuzz(writeIndexedPcx(13, 7, indices, palette), 5, read);
  fuzz(writeRgbPcx(9, 4, rgb), 6, read);
  // The index 9 fits the four planes: its bits 1001 set the first and the last one.
  fuzz(writePlanarPcx(13, 7, 4, std::vector<uint8_t>(13 * 7, 9), palette), 7, read);
}

TEST(MutationRobustness, IdxAndBag) {
  std::vector<int16_t> samples(3000);
  // The subtraction wraps in size_t and the cast to int16_t brings the sign back: i = 0 gives
  // -10000. The samples form a sawtooth from there up to at most 9999.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 97) % 20000 - 10000);
  AudioBankFiles bank = writeAudioBank(
      {BankSound{"pcm", 22050, kIdxPcm, 0, std::vector<uint8_t>(400, 3)},
       BankSound{"mono", 22050, kIdxImaAdpcm, 512, encodeImaAdpcm(samples, 1, 512)},
       BankSound{"stereo", 44100, kIdxImaAdpcm | kIdxStereo, 1024, encodeImaAdpcm(samples, 2, 1024)}});
  // Builds and decodes a WAV for each index entry. Entry and bag may disagree, since the callers
  // damage one and keep the other whole.
  auto playAll = [](const IdxFile& idx, const std::vector<uint8_t>& bag) {
    for (const auto& [name, entry] : idx.entries()) {
      std::optional<DataStream> wav = buildBagWav(bag, entry);
      if (!wav) continue;
      // Whatever length an entry claims, the WAV may exceed the bag by no more than 65535 * 2 + 60
      // = 131130 bytes.
      EXPECT_LE(wav->byteLength(), bag.size() + 65535 * 2 + 60);
      WavFile file(wav->toBytes());
      // Caught here rather than in fuzz, so that one undecodable sound does not keep the remaining
      // entries from being tried.
      try {
        file.getData();
      } catch (const WavError&) {
      }
    }
  };
  fuzz(bank.idx, 8,
       [&](const std::vector<uint8_t>& bytes) { playAll(IdxFile{DataStream(bytes)}, bank.bag); });
  const IdxFile idx{DataStream(bank.idx)};
  fuzz(bank.bag, 9, [&](const std::vector<uint8_t>& bytes) { playAll(idx, bytes); });
  // The sound stored as "stereo" is found under "stereo.wav". The undamaged bank must yield it, as
  // neither result is checked before use.
  std::vector<uint8_t> stereoWav = buildBagWav(bank.bag, *idx.entries().find("stereo.wav"))->toBytes();
  // Damages the finished WAV itself, which reaches header errors that buildBagWav would not write.
  fuzz(stereoWav, 10, [](const std::vector<uint8_t>& bytes) { WavFile(bytes).getData(); });
}

}  // namespace
}  // namespace veldrun
