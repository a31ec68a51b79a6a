/*
 * Follows sound data from the index and bag of a sound bank to samples. IdxFile tells where each
 * sound lies, buildBagWav puts a WAV header before its bytes, and WavFile turns ADPCM into PCM
 * when its data is first asked for. AudioBagFile joins the first two steps into an archive, while
 * Mp3File and AudioStreamDecoder decode whole files or pieces of them. The banks and waves are
 * made in memory by the matching writers, so expected headers and samples can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/log.h"
#include "engine/data/formats/audio/audio_bag_file.h"
#include "engine/data/formats/audio/audio_stream_decoder.h"
#include "engine/data/formats/audio/bag_sounds.h"
#include "engine/data/formats/audio/idx_file.h"
#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/audio/mp3_file.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/io_errors.h"

namespace veldrun {
namespace {

// Reads little-endian, as WAV headers are stored. The top byte is widened to unsigned first,
// because shifting a value of 0x80 or more by 24 would not fit a signed int.
uint32_t u32At(const DataStream& s, size_t at) {
  auto b = s.bytes();
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16At(const DataStream& s, size_t at) {
  return static_cast<uint16_t>(s.bytes()[at] | s.bytes()[at + 1] << 8);
}

// Gives interleaved samples with a peak of 8000. The second channel runs one radian ahead, so
// swapped channels would show up as different values.
std::vector<int16_t> sine(size_t frames, int channels) {
  std::vector<int16_t> samples;
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      samples.push_back(
          static_cast<int16_t>(std::lround(8000 * std::sin(0.05 * static_cast<double>(i) + c))));
    }
  }
  return samples;
}

TEST(Idx, ReadsEntriesKeyedByExactNameWithWav) {
  std::vector<IdxEntry> entries = {{"item", 0, 10, 22050, kIdxPcm, 0},
                                   {"sixteencharsname", 10, 4, 11025, kIdxImaAdpcm | kIdxStereo, 512},
                                   {"item", 14, 2, 44100, kIdxPcm, 0}};
  IdxFile idx{DataStream(writeIdxFile(entries))};
  // Three entries are written, but two share the name "item" and end up as one.
  ASSERT_EQ(idx.entries().size(), 2u);
  const IdxEntry* item = idx.entries().find("item.wav");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->offset, 14u);  // the later entry replaces the earlier
  EXPECT_EQ(idx.entries().find("ITEM.WAV"), nullptr);
  const IdxEntry* full = idx.entries().find("sixteencharsname.wav");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->channels(), 2);
  EXPECT_EQ(full->chunkSize, 512u);
}

TEST(Idx, WrongMagicVersionOrCount) {
  std::vector<uint8_t> good = writeIdxFile({{"a", 0, 1, 1, kIdxPcm, 0}});
  struct Case {
    size_t at;
    uint8_t value;
    const char* message;
  };
  // Each case changes one byte of a good file with one entry: the first letter of the magic, the
  // low byte of the version at 4 and that of the entry count at 8. A count of 2 asks for more than
  // the file holds.
  const Case cases[] = {
      {0, 'X', "Unable to load Idx file, did not find magic id \"GABA\", found \"XABA\" instead"},
      {4, 3, "Unable to load Idx file, did not find magic number 2, found 3 instead"},
      {8, 2, "Unable to load Idx file, 2 entries do not fit in the file"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.at] = c.value;
    try {
      IdxFile idx{DataStream(bad)};
      ADD_FAILURE() << c.message;
    } catch (const IdxError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(BagSounds, PcmHeader) {
  std::vector<uint8_t> bag(100, 7);
  auto wav = buildBagWav(bag, {"s.wav", 10, 40, 22050, kIdxPcm | kIdxStereo, 0});
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->byteLength(), 44u + 40);
  // The RIFF size leaves out its own 8 bytes of tag and length: 44 + 40 - 8 = 76.
  EXPECT_EQ(u32At(*wav, 4), 76u);
  EXPECT_EQ(u16At(*wav, 22), 2);
  // 22050 frames a second, with two channels of two bytes each.
  EXPECT_EQ(u32At(*wav, 28), 88200u);  // byte rate
  EXPECT_EQ(u16At(*wav, 32), 4);       // block align
  EXPECT_EQ(u32At(*wav, 40), 40u);
  // The result is rewound and can't grow, so a reader can start on it at once.
  EXPECT_EQ(wav->position(), 0u);
  EXPECT_FALSE(wav->dynamicSize());
}

// The sound data is filled up with zeros to whole blocks, and the header must describe the padded
// size. 1000 bytes in blocks of 512 become 1024, and 1500 become 1536. These cases also show two
// blocks as the least: 100 bytes become 1024, although one block would hold them.
TEST(BagSounds, AdpcmIsPaddedToWholeBlocks) {
  std::vector<uint8_t> bag(2000, 1);
  struct Case {
    uint32_t length;
    uint32_t flags;
    uint32_t chunk;
    uint32_t padded;
    uint32_t factSamples;
    // Each channel has 4 header bytes per block that carry one sample, and each further byte holds
    // two codes. Mono blocks of 512 give 508 * 2 + 1 = 1017; stereo blocks of 512 give 504 + 1 =
    // 505. The fact chunk's count is this times the number of blocks, so 3 * 1017 = 3051.
    uint16_t perBlock;
  };
  const Case cases[] = {
      {1000, kIdxImaAdpcm, 512, 1024, 2034, 1017},
      {100, kIdxImaAdpcm, 512, 1024, 2034, 1017},
      {1500, kIdxImaAdpcm, 512, 1536, 3051, 1017},
      {1000, kIdxImaAdpcm | kIdxStereo, 1024, 2048, 2034, 1017},
      {1000, kIdxImaAdpcm | kIdxStereo, 512, 1024, 1010, 505},  // samples per block follow block and channels
  };
  for (const Case& c : cases) {
    auto wav = buildBagWav(bag, {"a.wav", 0, c.length, 22050, c.flags, c.chunk});
    ASSERT_TRUE(wav);
    // The header takes 60 bytes, of which the RIFF size leaves out the first 8.
    EXPECT_EQ(u32At(*wav, 4), 52 + c.padded);
    // Format tag 17 is IMA ADPCM.
    EXPECT_EQ(u16At(*wav, 20), 17);
    // The rate is 11100 bytes a second for each channel, whatever the block size is.
    EXPECT_EQ(u32At(*wav, 28), 11100u * ((c.flags & kIdxStereo) ? 2 : 1));
    EXPECT_EQ(u16At(*wav, 32), c.chunk);
    EXPECT_EQ(u16At(*wav, 38), c.perBlock);
    EXPECT_EQ(u32At(*wav, 48), c.factSamples);
    EXPECT_EQ(u32At(*wav, 56), c.padded);
    EXPECT_EQ(wav->byteLength(), 60 + c.padded);
    // The bag is filled with ones, so the last copied byte can be told from the zero that follows
    // it as padding.
    EXPECT_EQ(wav->bytes()[60 + c.length - 1], 1);
    if (c.padded > c.length) {
      EXPECT_EQ(wav->bytes()[60 + c.length], 0);
    }
  }
}

TEST(BagSounds, BadEntriesAreSkippedOrHeaderless) {
  std::vector<uint8_t> bag(100, 1);
  LogCapture capture;
  EXPECT_FALSE(buildBagWav(bag, {"out.wav", 90, 20, 22050, kIdxPcm, 0}));
  // In 32 bits this offset and length add up to 0x10, which would seem to lie inside the bag. The
  // bounds check must not be fooled by the wrap.
  EXPECT_FALSE(buildBagWav(bag, {"far.wav", 0xFFFFFFF0, 0x20, 22050, kIdxPcm, 0}));
  EXPECT_FALSE(buildBagWav(bag, {"zero.wav", 0, 10, 22050, kIdxImaAdpcm, 0}));
  // Two channels need 8 bytes of block headers, so a block of 4 has no room even for those.
  EXPECT_FALSE(buildBagWav(bag, {"tiny.wav", 0, 10, 22050, kIdxImaAdpcm | kIdxStereo, 4}));
  EXPECT_TRUE(capture.contains("Entry \"out.wav\" (20 bytes at offset 90) lies outside the bag; skipped."));
  EXPECT_TRUE(capture.contains("Entry \"zero.wav\" has an unusable ADPCM chunk size 0; skipped."));
  // These flags name no known format. The 10 bytes are handed over without a header, and the log
  // says so.
  auto headerless = buildBagWav(bag, {"odd.wav", 4, 10, 22050, 16, 0});
  ASSERT_TRUE(headerless);
  EXPECT_EQ(headerless->byteLength(), 10u);
  EXPECT_TRUE(capture.contains(
      "AudioBagFile: Unknown flags 16 for WAV header generation for entry referencing offset 4."));
}

TEST(ImaAdpcm, StereoBlockMatchesHandComputedSamples) {
  // 16-byte stereo block: left starts at 0 (step index 0), right at 1000 (step index 10);
  // then 4 bytes of left codes (7, 0, 0, …) and 4 bytes of right codes (8, 0, 0, …).
  const std::vector<uint8_t> block = {0, 0, 0, 0, 0xE8, 0x03, 10, 0, 0x07, 0, 0, 0, 0x08, 0, 0, 0};
  // Of the 16 bytes 8 are headers. The other 8 hold 16 codes, 8 for each channel, and the start
  // sample in the header makes 9.
  EXPECT_EQ(imaSamplesPerBlock(16, 2), 9);
  std::vector<int16_t> samples = decodeImaAdpcm(block, 2, 16);
  // Left: code 7 adds 0 + 1 + 3 + 7 = 11 (step 7), then code 0 adds step/8 with steps 16, 14, 13, 12, 11,
  // 10, 9.
  const std::vector<int16_t> left = {0, 11, 13, 14, 15, 16, 17, 18, 19};
  // Right: code 8 subtracts 19/8 = 2 (step 19), then steps 17, 16, 14, 13, 12, 11, 10 add 2, 2, 1, 1, 1,
  // 1, 1.
  const std::vector<int16_t> right = {1000, 998, 1000, 1002, 1003, 1004, 1005, 1006, 1007};
  ASSERT_EQ(samples.size(), 18u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(samples[i * 2], left[i]) << i;
    EXPECT_EQ(samples[i * 2 + 1], right[i]) << i;
  }
}

TEST(ImaAdpcm, MonoCodesAreLowNibbleFirstAndEncoderRoundTrips) {
  const std::vector<uint8_t> block = {100, 0, 0, 0, 0x70};  // codes 0 then 7
  // The byte 0x70 gives code 0 first, which adds nothing at step 7, and then code 7, which adds 7
  // + 3 + 1 = 11. Reading the high half first would give 111 as the second sample.
  EXPECT_EQ(decodeImaAdpcm(block, 1, 5), (std::vector<int16_t>{100, 100, 111}));
  for (int channels : {1, 2}) {
    const std::vector<int16_t> input = sine(3000, channels);
    const int blockAlign = 512 * channels;
    std::vector<uint8_t> coded = encodeImaAdpcm(input, channels, blockAlign);
    // The encoder fills its last block, so decoding can give more samples than went in but not
    // fewer.
    ASSERT_EQ(coded.size() % blockAlign, 0u);
    std::vector<int16_t> decoded = decodeImaAdpcm(coded, channels, blockAlign);
    ASSERT_GE(decoded.size(), input.size());
    // The step size needs a few samples to grow to the signal's slope.
    for (size_t i = 32 * channels; i < input.size(); ++i)
      ASSERT_NEAR(decoded[i], input[i], 600) << channels << " " << i;
  }
}

TEST(WavFile, DecodesAdpcmFromABankOnFirstUse) {
  const std::vector<int16_t> input = sine(2500, 2);
  BankSound sound{"voice", 22050, kIdxImaAdpcm | kIdxStereo, 1024, encodeImaAdpcm(input, 2, 1024)};
  // The click is written first, so the voice starts behind it in the bag and a reader that ignored
  // the offset would fail.
  AudioBankFiles bank = writeAudioBank({BankSound{"click", 22050, kIdxPcm, 0, {1, 0, 2, 0}}, sound});
  IdxFile idx{DataStream(bank.idx)};
  auto wav = buildBagWav(bank.bag, *idx.entries().find("voice.wav"));
  ASSERT_TRUE(wav);
  WavFile file(VirtualFile(*wav, "voice.wav"));
  EXPECT_TRUE(file.isRawImaAdpcm());
  // The first call to getData does the decoding. The ADPCM bytes are released after it, which is
  // why getRawData is empty below.
  std::vector<uint8_t> pcm(file.getData().begin(), file.getData().end());
  EXPECT_TRUE(file.getRawData().empty());
  WavChunks chunks = WavChunks::parse(pcm);
  EXPECT_EQ(chunks.format.formatTag, 1);
  EXPECT_EQ(chunks.format.channels, 2);
  EXPECT_EQ(chunks.format.bitsPerSample, 16);
  // 2500 frames need three blocks of 1017, and each frame has two channels of two bytes.
  EXPECT_EQ(chunks.data.size(), 1017u * 3 * 2 * 2);  // whole blocks, as the fact chunk says
  const auto* samples = reinterpret_cast<const int16_t*>(chunks.data.data());
  // Skips the first 32 frames, where the step size is still growing. The odd stride of 97 reaches
  // both channels.
  for (size_t i = 64; i < input.size(); i += 97) EXPECT_NEAR(samples[i], input[i], 600);

  auto click = buildBagWav(bank.bag, *idx.entries().find("click.wav"));
  WavFile plain(VirtualFile(*click, "click.wav"));
  EXPECT_FALSE(plain.isRawImaAdpcm());
  // PCM needs no decoding and comes back with its header: 44 + 4 bytes.
  EXPECT_EQ(plain.getData().size(), 48u);
  EXPECT_THROW(WavFile().getData(), WavError);
}

TEST(Mp3File, DecodesFromMemoryThroughFfmpeg) {
  // FFmpeg reads any audio container from memory; a PCM WAV keeps the test free of encoders.
  const std::vector<int16_t> input = sine(4410, 2);
  Mp3File file(buildPcmWav(input, 2, 44100));
  // The name used when the caller gives none.
  EXPECT_EQ(file.name(), "unknown.mp3");
  EXPECT_EQ(file.mimeType(), "audio/mp3");
  PcmAudio audio = file.decode();
  EXPECT_EQ(audio.sampleRate, 44100);
  EXPECT_EQ(audio.channels, 2);
  EXPECT_EQ(audio.samples, input);
  // Bytes that fit no known container must raise the decoder's own error type.
  EXPECT_THROW(Mp3File(std::vector<uint8_t>(100, 0x55), "noise.mp3").decode(), AudioDecodeError);
}

TEST(AudioStreamDecoder, ReadsPieceByPieceWhatAWholeDecodeGives) {
  const std::vector<int16_t> input = sine(4410, 1);
  const std::vector<uint8_t> wav = buildPcmWav(input, 1, 22050);
  AudioStreamDecoder stream(VirtualFile::fromBytes(wav, "tone.wav"));
  EXPECT_EQ(stream.channels(), 1);
  EXPECT_EQ(stream.sampleRate(), 22050);
  std::vector<int16_t> pieces;
  // 333 does not divide 4410, so at least one read must come back short. The sound is mono, so the
  // frame count that read returns is also the number of samples to append.
  std::vector<int16_t> piece(333);
  while (size_t frames = stream.read(piece))
    pieces.insert(pieces.end(), piece.begin(), piece.begin() + frames);
  EXPECT_EQ(pieces, input);
  EXPECT_TRUE(stream.finished());
  // Reading on after the end keeps giving 0 and does not start again.
  EXPECT_EQ(stream.read(piece), 0u);

  // At another rate the length follows the rate.
  AudioStreamDecoder doubled(VirtualFile::fromBytes(wav, "tone.wav"), 44100);
  EXPECT_EQ(doubled.sampleRate(), 44100);
  size_t frames = 0;
  while (size_t got = doubled.read(piece)) frames += got;
  // Twice the rate means twice the frames, about 8820. The tolerance leaves room for what the
  // resampler adds or holds back at the ends.
  EXPECT_NEAR(static_cast<double>(frames), 2.0 * input.size(), 64);
}

}  // namespace
}  // namespace veldrun

namespace veldrun {
namespace {

// Of the three entries one can be mounted. The second has a colon in its name, and the third is
// ADPCM with a chunk size of 0, for which no header can be built.
TEST(AudioBagFile, MountsCompleteWavFilesUnderCanonicalNames) {
  AudioBankFiles bank = writeAudioBank({BankSound{"item", 22050, kIdxPcm, 0, {1, 0, 2, 0}},
                                        BankSound{"bad:name", 22050, kIdxPcm, 0, {3, 0}},
                                        BankSound{"nochunk", 22050, kIdxImaAdpcm, 0, {1, 2, 3}}});
  LogCapture capture;
  AudioBagFile archive = AudioBagFile::fromVirtualFile(VirtualFile::fromBytes(bank.bag, "audio.bag"),
                                                       IdxFile{DataStream(bank.idx)});
  EXPECT_EQ(archive.getFileList(), (std::vector<std::string>{"item.wav"}));
  EXPECT_TRUE(capture.contains("\"bad:name.wav\" in \"audio.bag\" is not a valid file name"));
  EXPECT_TRUE(archive.containsFile("ITEM.WAV"));
  EXPECT_FALSE(archive.containsFile("../item.wav"));
  // Lookup ignores case, and the opened file carries the name as it was asked for, not as it is
  // listed.
  VirtualFile file = archive.openFile("ITEM.WAV");
  EXPECT_EQ(file.filename(), "ITEM.WAV");
  EXPECT_EQ(file.stream().position(), 0u);
  EXPECT_EQ(WavChunks::parse(file.getBytes()).data.size(), 4u);
  std::shared_ptr<const Archive> mounted = makeAudioBagArchive(VirtualFile::fromBytes(bank.bag, "audio.bag"),
                                                               VirtualFile::fromBytes(bank.idx, "audio.idx"));
  EXPECT_TRUE(mounted->containsFile("item.wav"));
  EXPECT_EQ(mounted->listFiles(), (std::vector<std::string>{"item.wav"}));
  // The bag is passed as its own index. It doesn't begin with the index magic, so mounting fails
  // instead of giving an empty archive.
  EXPECT_THROW(makeAudioBagArchive(VirtualFile::fromBytes(bank.bag, "a.bag"),
                                   VirtualFile::fromBytes(bank.bag, "a.idx")),
               IdxError);
  try {
    archive.openFile("none.wav");
    ADD_FAILURE();
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "File \"none.wav\" not found in AudioBagFile");
  }
}

}  // namespace
}  // namespace veldrun
