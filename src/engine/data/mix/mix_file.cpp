/*
 * Turns the bytes of a MIX archive into a member table and opens windows onto them. The
 * constructor picks the layout from the first four bytes, decrypts the header if needed and fills
 * entries_, index_ and dataStart_; the lookups afterwards only read these. A name is hashed to an
 * id, the id is looked up in index_, and the entry's range is checked against the stream before a
 * window is opened.
 */
#include "engine/data/mix/mix_file.h"

#include <fmt/format.h>

#include "common/log.h"
#include "engine/data/io_errors.h"
#include "engine/data/mix/mix_blowfish.h"
#include "engine/data/mix/mix_hash.h"

namespace veldrun {

namespace {

constexpr uint32_t kFlagBits = kMixChecksumFlag | kMixEncryptedFlag;
constexpr size_t kIndexEntrySize = 12;
constexpr size_t kBlockSize = 8;

// Blowfish works on whole blocks: 42 bytes take 48, while 48 stay 48.
size_t roundUpToBlock(size_t size) {
  return (size + kBlockSize - 1) / kBlockSize * kBlockSize;
}

// Each byte is widened before its shift, because a byte promoted to int would reach the sign bit
// at << 24. Reading byte by byte also suits any alignment and host byte order.
uint32_t loadLittleEndian32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

}  // namespace

std::string_view mixLayoutName(MixLayout layout) {
  switch (layout) {
    case MixLayout::Old:
      return "old";
    case MixLayout::Plain:
      return "plain";
    case MixLayout::Encrypted:
      return "encrypted";
  }
  return "old";
}

MixFile::MixFile(DataStream stream, std::shared_ptr<const MixPublicKey> publicKey)
    : stream_(std::move(stream)) {
  // A read past the end while parsing becomes a MixFormatError that carries the stream error as
  // its cause.
  try {
    parseHeader(publicKey);
  } catch (const StreamReadError&) {
    throw MixFormatError(
        "MIX header is truncated (archive of " + std::to_string(stream_.byteLength()) + " bytes)",
        std::current_exception());
  }
  // Damaged entries stay in entries_ and index_, so containsHash and openEntry have to test the
  // range again.
  for (const MixEntry& entry : entries_) {
    if (!liesInside(entry)) {
      log::warn("MixFile", "Member 0x{:08x} lies outside the archive (bytes {}..{} of {}); it is skipped.",
                entry.hash, uint64_t{dataStart_} + entry.offset,
                uint64_t{dataStart_} + entry.offset + entry.length, stream_.byteLength());
    }
  }
}

bool MixFile::liesInside(const MixEntry& entry) const {
  // The sum is 64-bit: offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 in 32 bits and pass.
  // An end equal to the archive size is allowed.
  return uint64_t{dataStart_} + entry.offset + entry.length <= stream_.byteLength();
}

bool MixFile::containsHash(uint32_t id) const {
  const MixEntry* entry = index_.find(id);
  // Only the winning entry of a duplicated id is judged; an intact earlier one is not tried.
  return entry && liesInside(*entry);
}

uint32_t MixFile::hashFilename(std::string_view name) {
  // The qualifier matters: a plain hashFilename here would name this member and recurse.
  return veldrun::hashFilename(name);
}

void MixFile::parseHeader(const std::shared_ptr<const MixPublicKey>& publicKey) {
  DataStream header = DataStream::viewOf(stream_);
  uint32_t first = header.readUint32();
  // In the old layout the low 16 bits are the member count, so a count of 3 sets a bit outside the
  // two flags. Zero, or the checksum flag alone, selects the plain layout.
  if (first & ~kFlagBits) {
    // No flags word: the index starts at the first byte.
    layout_ = MixLayout::Old;
    header.seek(0);
  } else if (first & kMixEncryptedFlag) {
    layout_ = MixLayout::Encrypted;
    flags_ = first;
    if (!publicKey) throw MixFormatError("Encrypted MIX header needs a public key");
    parseEncryptedHeader(*publicKey);
    return;
  } else {
    layout_ = MixLayout::Plain;
    flags_ = first;
  }
  parseIndex(header);
  // Member offsets count from the byte after the last entry read: two entries in the plain layout
  // give 4 + 6 + 24 = 34.
  dataStart_ = header.position();
}

void MixFile::parseEncryptedHeader(const MixPublicKey& publicKey) {
  DataStream source = DataStream::viewOf(stream_, 4);
  std::span<const uint8_t> keyBytes = source.readBytes(kMixKeySourceSize);
  MixBlowfish cipher(publicKey.deriveBlowfishKey(keyBytes.first<kMixKeySourceSize>()));

  // The header's length depends on the count inside its first block, so that block is decrypted
  // alone before the rest is read.
  DataStream blocks = DataStream::viewOf(stream_, kMixEncryptedHeaderStart);
  std::span<const uint8_t> firstBlock = blocks.readBytes(kBlockSize);
  std::vector<uint8_t> decrypted(firstBlock.begin(), firstBlock.end());
  cipher.decrypt(decrypted);
  uint16_t count = static_cast<uint16_t>(decrypted[0] | (decrypted[1] << 8));
  size_t headerSize = 6 + kIndexEntrySize * count;
  // Three entries need 6 + 36 = 42 bytes, so 48 are encrypted and the data starts at 84 + 48 =
  // 132.
  size_t blockBytes = roundUpToBlock(headerSize);
  // The subtraction cannot wrap, since a block beyond that start has already been read.
  if (blockBytes > stream_.byteLength() - kMixEncryptedHeaderStart) {
    throw MixFormatError(
        fmt::format("Encrypted MIX header of {} entries runs past the end of the archive", count));
  }
  // Position 0 of this view is the first block. It is decrypted again from its ciphertext, which
  // ECB allows because no state carries over between blocks.
  blocks.seek(0);
  std::span<const uint8_t> all = blocks.readBytes(blockBytes);
  decrypted.assign(all.begin(), all.end());
  cipher.decrypt(decrypted);
  DataStream plain(std::move(decrypted));
  parseIndex(plain);
  dataStart_ = kMixEncryptedHeaderStart + blockBytes;
}

void MixFile::parseIndex(DataStream& header) {
  uint16_t count = header.readUint16();
  bodySize_ = header.readUint32();
  // A count of 5 with 40 bytes left gives 3 whole entries, so the read below stays within the
  // header.
  size_t whole = std::min<size_t>(count, header.remaining() / kIndexEntrySize);
  // One bounds check for the whole index: large archives have thousands of entries.
  std::span<const uint8_t> bytes = header.readBytes(whole * kIndexEntrySize);
  entries_.reserve(whole);
  index_.reserve(whole);
  for (size_t i = 0; i < whole; ++i) {
    const uint8_t* at = bytes.data() + i * kIndexEntrySize;
    MixEntry entry{loadLittleEndian32(at), loadLittleEndian32(at + 4), loadLittleEndian32(at + 8)};
    // The later of two entries with one id wins.
    index_.insert(entry);
    entries_.push_back(entry);
  }
  if (whole < count) log::warn("MixFile", "Truncated index at entry {}; stopping parse.", whole + 1);
}

bool MixFile::containsFile(std::string_view name) const {
  return containsHash(veldrun::hashFilename(name));
}

VirtualFile MixFile::openFile(std::string_view name) const {
  const MixEntry* entry = findEntry(veldrun::hashFilename(name));
  if (!entry) throw FileNotFoundError("File \"" + std::string(name) + "\" not found");
  return openEntry(*entry, std::string(name));
}

VirtualFile MixFile::openFileByHash(uint32_t id, std::string filename) const {
  const MixEntry* entry = findEntry(id);
  if (!entry) throw FileNotFoundError(fmt::format("Hash 0x{:x} not found", id));
  return openEntry(*entry, std::move(filename));
}

VirtualFile MixFile::openEntry(const MixEntry& entry, std::string filename) const {
  uint64_t start = uint64_t{dataStart_} + entry.offset;
  uint64_t end = start + entry.length;
  // findEntry also returns damaged entries, so this check separates them from unknown ids. It also
  // makes the casts to size_t below lossless.
  if (!liesInside(entry)) {
    throw MixFormatError(fmt::format("Member {} (0x{:x}) lies outside the archive: bytes {}..{} of {}",
                                     filename, entry.hash, start, end, stream_.byteLength()));
  }
  return VirtualFile::factory(stream_, std::move(filename), static_cast<size_t>(start),
                              static_cast<size_t>(entry.length));
}

}  // namespace veldrun
