/*
 * Writes archives in memory with MixWriter, reads them back with MixFile and compares layout,
 * index, member contents and errors. One generated key pair serves both sides: the writer gets it
 * through its options, and readMix gives the matching public key to the reader. The tests of
 * broken input patch or cut the written bytes before reading, so they depend on exact offsets: a
 * 4-byte flag word in the plain layout, a 2-byte entry count, a 4-byte body size, then 12 bytes
 * per entry. The remaining tests cover name hashing, key derivation and the name list that an
 * archive can hold as a member.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/base64.h"
#include "engine/data/crc32.h"
#include "engine/data/io_errors.h"
#include "engine/data/mix/local_mix_database.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_hash.h"
#include "engine/data/mix/mix_writer.h"

namespace veldrun {
namespace {

// One key pair for the whole program: generating it costs a prime search.
const MixKeyPair& testKeyPair() {
  // The static lives until the program ends, so write options may hold a pointer to the pair.
  static const MixKeyPair pair = generateMixKeyPair(2024);
  return pair;
}

std::shared_ptr<const MixPublicKey> testPublicKey() {
  // Built from the text form of the same pair the writer uses; with any other key the encrypted
  // headers would not read back.
  static const auto key = std::make_shared<const MixPublicKey>(testKeyPair().publicKeyText);
  return key;
}

// Takes the bytes by value, so a test can pass its vector, keep its own copy and patch that for a
// second read. The key is passed for the unencrypted layouts too.
MixFile readMix(std::vector<uint8_t> bytes) {
  return MixFile(DataStream(std::move(bytes)), testPublicKey());
}

std::string contentOf(const MixFile& mix, std::string_view name) {
  return mix.openFile(name).readAsString();
}

// Stores the value low byte first, so 1000 becomes E8 03 00 00. The caller must make sure that
// four bytes exist from that position, as the index is not checked.
void putUint32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(MixHash, PadsIncompleteGroupsAndIgnoresCase) {
  struct Case {
    std::string name;
    std::string padded;  // what the CRC must be taken of
  };
  // A name whose length is no multiple of 4 gets one byte holding the number of leftover
  // characters, then copies of the first leftover character up to the next multiple. "ABCDEF"
  // leaves "EF", so 02 and one "E" follow; "ABCDEFG" leaves three, so 03 alone fills the group.
  // Literals are split after \x01 and \x02 because the E would be read as another hex digit.
  const Case cases[] = {
      {"ABCD", "ABCD"},
      {"abcde", std::string("ABCDE\x01"
                            "EE",
                            8)},
      {"abcdef", std::string("ABCDEF\x02"
                             "E",
                             8)},
      {"abcdefg", std::string("ABCDEFG\x03", 8)},
      {"rules.ini", std::string("RULES.INI\x01II", 12)},
      {"ini/rules.ini", std::string("INI/RULES.INI\x01II", 16)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hashFilename(c.name), Crc32::calculateCrc(c.padded)) << c.name;
  }
  EXPECT_EQ(hashFilename("rules.ini"), hashFilename("RULES.INI"));
  // The id every community tool gives its name list.
  EXPECT_EQ(hashFilename(kLocalMixDatabaseName), 0x366E051Fu);
  // Only 'a' to 'z' change case, whatever the other bytes are.
  for (int c = 1; c < 256; ++c) {
    // Four bytes form a full group, so no padding is added and the hash must equal the plain CRC
    // of the uppercased name.
    std::string name = {static_cast<char>(c), 'a', static_cast<char>(255 - c), 'z'};
    std::string upper;
    for (char ch : name) upper.push_back(text::asciiUpper(ch));
    ASSERT_EQ(hashFilename(name), Crc32::calculateCrc(upper)) << c;
  }
  // 300 is a multiple of 4, so this long name needs no padding either.
  std::string longName(300, 'x');
  EXPECT_EQ(hashFilename(longName), Crc32::calculateCrc(std::string(300, 'X')));
}

TEST(MixFile, ReadsEveryLayoutWrittenByTheWriter) {
  struct Case {
    const char* label;
    MixLayout layout;
    bool checksum;
    size_t headerBytes;  // before the index
  };
  const Case cases[] = {
      {"old", MixLayout::Old, false, 0},
      {"plain", MixLayout::Plain, false, 4},
      {"plain with checksum flag", MixLayout::Plain, true, 4},
      {"encrypted", MixLayout::Encrypted, false, kMixEncryptedHeaderStart},
      {"encrypted with checksum flag", MixLayout::Encrypted, true, kMixEncryptedHeaderStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MixWriter writer;
    writer.add("rules.ini", "[General]\n").add("art.ini", "[Art]").add("empty.shp", "");
    MixWriteOptions options{c.layout, c.checksum, &testKeyPair()};
    options.blowfishKey.fill(0x5A);
    MixFile mix = readMix(writer.write(options));
    EXPECT_EQ(mix.layout(), c.layout);
    EXPECT_EQ(mix.hasChecksum(), c.checksum);
    ASSERT_EQ(mix.entries().size(), 3u);
    // Count and body size take 6 bytes and three entries 36, so the index is 42 bytes. An
    // encrypted index is padded to whole 8-byte cipher blocks, here 48, and the body starts after
    // the padding.
    size_t index = 6 + 12 * 3;
    size_t expectedStart = c.headerBytes + (c.layout == MixLayout::Encrypted ? (index + 7) / 8 * 8 : index);
    EXPECT_EQ(mix.dataStart(), expectedStart);
    // The body is the sum of the member sizes, 10 and 5 bytes; the empty member adds nothing but
    // still has an entry.
    EXPECT_EQ(mix.bodySize(), 10u + 5u);
    EXPECT_EQ(contentOf(mix, "RULES.INI"), "[General]\n");
    EXPECT_EQ(contentOf(mix, "Art.ini"), "[Art]");
    EXPECT_EQ(mix.openFile("empty.shp").getSize(), 0u);
    EXPECT_EQ(mix.openFile("rules.ini").filename(), "rules.ini");
    EXPECT_FALSE(mix.containsFile("ai.ini"));
  }
}

TEST(MixFile, EncryptedHeaderWithOneEntryDecryptsThreeBlocks) {
  MixWriter writer;
  writer.add("a.txt", "x");
  MixWriteOptions options{MixLayout::Encrypted, false, &testKeyPair()};
  for (size_t i = 0; i < options.blowfishKey.size(); ++i)
    options.blowfishKey[i] = static_cast<uint8_t>(i + 1);
  MixFile mix = readMix(writer.write(options));
  // One entry makes an index of 18 bytes, which is padded to 24, or three blocks of 8. The
  // encrypted header itself starts at 84, and 84 + 24 = 108.
  EXPECT_EQ(mix.dataStart(), 108u);
  EXPECT_EQ(contentOf(mix, "a.txt"), "x");
  // The standard key cannot read what our own pair wrote.
  std::vector<uint8_t> bytes = writer.write(options);
  // Both outcomes are accepted, since a wrong key yields arbitrary header bytes: the archive may
  // open without the member or be refused.
  try {
    MixFile other(DataStream(bytes), MixPublicKey::standard());
    EXPECT_FALSE(other.containsFile("a.txt"));
  } catch (const MixFormatError&) {
    // A wrong key may also decrypt a count that runs off the end.
  }
}

TEST(MixFile, FirstWordDecidesTheLayout) {
  // Only the Checksum bit: the newer plain layout from position 4.
  MixWriter writer;
  writer.add("a.txt", "abc");
  MixFile plain = readMix(writer.write({MixLayout::Plain, true}));
  EXPECT_EQ(plain.layout(), MixLayout::Plain);

  // 0x00000003: an old header of 3 entries whose body size has a zero low half.
  MixWriter three;
  three.add("a.txt", "a").add("b.txt", "b").add("c.txt", "c");
  std::vector<uint8_t> bytes = three.write({MixLayout::Old});
  // The body size follows the 2-byte count. Its low half is now zero, so the first four bytes read
  // as the number 3, which could be taken for a flag word.
  putUint32(bytes, 2, 0x00010000u);
  ASSERT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 3);
  MixFile old = readMix(bytes);
  EXPECT_EQ(old.layout(), MixLayout::Old);
  EXPECT_EQ(old.bodySize(), 0x00010000u);
  // The member still opens although the stated body size is far larger than the three bytes really
  // there.
  EXPECT_EQ(contentOf(old, "c.txt"), "c");
}

TEST(MixFile, TruncatedIndexKeepsTheWholeEntries) {
  MixWriter writer;
  // Empty members leave no body, so the archive ends right after its index and extra bytes look
  // like more entries.
  for (int i = 0; i < 7; ++i) writer.add("file" + std::to_string(i) + ".txt", "");
  std::vector<uint8_t> bytes = writer.write({MixLayout::Plain});
  // The low byte of the count, just after the 4-byte flag word.
  bytes[4] = 10;                      // claims 10 entries
  bytes.resize(bytes.size() + 5, 0);  // and part of an eighth
  LogCapture log;
  MixFile mix = readMix(bytes);
  // An entry needs 12 bytes and only 5 are left for the eighth, so parsing stops there and keeps
  // the seven complete ones.
  EXPECT_EQ(mix.entries().size(), 7u);
  EXPECT_EQ(log.lines(LogLevel::Warn),
            std::vector<std::string>{"[MixFile] Truncated index at entry 8; stopping parse."});
  EXPECT_TRUE(mix.containsFile("file6.txt"));
}

TEST(MixFile, LaterDuplicateIdWins) {
  std::string first = "first", second = "second";
  uint32_t id = hashFilename("dup.ini");
  MixWriter writer;
  writer.addWithHash(id, {reinterpret_cast<const uint8_t*>(first.data()), first.size()});
  writer.addWithHash(id, {reinterpret_cast<const uint8_t*>(second.data()), second.size()});
  MixFile mix = readMix(writer.write());
  // Both entries stay in the list; only lookups, by name or by id, settle on the later one.
  EXPECT_EQ(mix.entries().size(), 2u);
  EXPECT_EQ(contentOf(mix, "dup.ini"), "second");
  EXPECT_EQ(mix.openFileByHash(id, "x").readAsString(), "second");
}

TEST(MixFile, BrokenArchivesFailClearly) {
  // Two bytes are too few even for the first word that decides the layout.
  EXPECT_THROW(readMix({0x00, 0x00}), MixFormatError);
  EXPECT_THROW(readMix({}), MixFormatError);
  // An encrypted header whose key source is cut short.
  std::vector<uint8_t> encrypted(40, 0);
  putUint32(encrypted, 0, kMixEncryptedFlag);
  EXPECT_THROW(readMix(encrypted), MixFormatError);

  MixWriter writer;
  writer.add("good.txt", "good").add("bad.txt", "bad");
  std::vector<uint8_t> bytes = writer.write();
  MixFile probe = readMix(bytes);
  // Make bad.txt's length run past the end of the archive.
  size_t entry = 0;
  while (probe.entries()[entry].hash != hashFilename("bad.txt")) ++entry;
  // Skips the flag word, the count with body size and the earlier entries; the length is the last
  // field of an entry, after the 4-byte id and the 4-byte offset.
  putUint32(bytes, 4 + 6 + 12 * entry + 8, 1000);
  // Reading the index does not reject the bad length. Only opening that member fails, and its
  // neighbour stays readable.
  MixFile mix = readMix(bytes);
  EXPECT_THROW(mix.openFile("bad.txt"), MixFormatError);
  EXPECT_EQ(contentOf(mix, "good.txt"), "good");
  try {
    mix.openFile("missing.ini");
    FAIL();
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "File \"missing.ini\" not found");
  }
  try {
    mix.openFileByHash(0xABCDEF12u, "x");
    FAIL();
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Hash 0xabcdef12 not found");
  }
}

TEST(MixFile, MembersAreWindowsOntoTheArchive) {
  MixWriter writer;
  writer.add("a.bin", "0123456789");
  MixFile mix = readMix(writer.write());
  VirtualFile first = mix.openFile("a.bin");
  VirtualFile second = mix.openFile("a.bin");
  // Both files share one buffer, so opening a member copies no data, but each has its own read
  // position.
  EXPECT_EQ(first.stream().buffer(), second.stream().buffer());
  first.stream().readUint32();
  EXPECT_EQ(second.stream().position(), 0u);
  EXPECT_EQ(second.readAsString(), "0123456789");
}

TEST(MixFile, DamagedArchivesNeverCrash) {
  LogCapture quiet;  // truncation warnings are expected here
  MixWriter writer;
  writer.add("a.ini", "[A]").add("b.shp", std::string(300, 'b')).add("c.pal", std::string(768, 'c'));
  for (MixLayout layout : {MixLayout::Old, MixLayout::Plain, MixLayout::Encrypted}) {
    // The last option adds the name list, so that the damaged bytes can also hit what
    // readLocalMixDatabase parses.
    std::vector<uint8_t> good = writer.write({layout, false, &testKeyPair(), {}, true});
    // A fixed seed with a simple generator damages the same bytes on each run, so a failure can be
    // repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> bytes = good;
      for (int flips = 0; flips < 4; ++flips) {
        seed = seed * 1103515245u + 12345u;
        bytes[(seed >> 8) % bytes.size()] = static_cast<uint8_t>(seed >> 24);
      }
      // Every third round also cuts the archive to a shorter length, which may be zero.
      if (round % 3 == 0) bytes.resize((seed >> 4) % bytes.size());
      // MixFormatError is the only accepted failure. The ids come from the archive's own index, so
      // an exception for a file not found would fail the test as well.
      try {
        MixFile mix = readMix(bytes);
        for (const MixEntry& entry : mix.entries()) {
          try {
            mix.openFileByHash(entry.hash, "member").readAsString();
          } catch (const MixFormatError&) {
          }
        }
        readLocalMixDatabase(mix);
      } catch (const MixFormatError&) {
      }
    }
  }
}

TEST(MixKey, StandardKeyAndDerLengthForms) {
  auto standard = MixPublicKey::standard();
  EXPECT_EQ(standard->inputBlockSize(), 40u);
  EXPECT_EQ(standard->outputBlockSize(), 39u);

  // The same modulus with a long-form DER length derives the same key.
  const std::vector<uint8_t>& modulus = testKeyPair().modulus;
  // In DER, 02 marks an INTEGER and 81 says that one length byte follows. The modulus size
  // therefore has to fit in a single byte.
  std::string der = {0x02, static_cast<char>(0x81), static_cast<char>(modulus.size())};
  der.append(modulus.begin(), modulus.end());
  MixPublicKey longForm(base64::encode(der));
  MixKeySource source{};
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7);
  EXPECT_EQ(longForm.deriveBlowfishKey(source), testPublicKey()->deriveBlowfishKey(source));

  MixBlowfishKey key{};
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(255 - i);
  // Round trip: makeMixKeySource wraps the key with the pair, and the public key must recover
  // exactly the same bytes.
  EXPECT_EQ(testPublicKey()->deriveBlowfishKey(makeMixKeySource(testKeyPair(), key)), key);

  EXPECT_THROW(MixPublicKey("not base64!"), MixKeyError);
  // Valid base64 is not enough: the first byte must be the INTEGER tag 02, and the next line shows
  // that a complete but tiny INTEGER is refused too.
  EXPECT_THROW(MixPublicKey(base64::encode(std::string("\x03\x01\x01", 3))), MixKeyError);
  EXPECT_THROW(MixPublicKey(base64::encode(std::string("\x02\x02\x01\x01", 4))), MixKeyError);
}

TEST(LocalMixDatabase, WriterListsNamedMembersAndItself) {
  MixWriter writer;
  writer.add("a.shp", "a").add("B.VXL", "b");
  MixFile mix = readMix(writer.write({MixLayout::Plain, false, nullptr, {}, true}));
  // Names keep their spelling and order, and the list names itself last. No key pair is needed for
  // the plain layout.
  EXPECT_EQ(readLocalMixDatabase(mix),
            (std::vector<std::string>{"a.shp", "B.VXL", "local mix database.dat"}));
  MixWriter bare;
  bare.add("a.shp", "a");
  // An archive without a name list gives no value, which callers can tell apart from an empty
  // list.
  EXPECT_FALSE(readLocalMixDatabase(readMix(bare.write())).has_value());
}

}  // namespace
}  // namespace veldrun
