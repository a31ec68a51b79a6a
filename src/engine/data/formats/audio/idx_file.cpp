/*
 * Reads and writes the bank index: a fixed header with an entry count, then fixed-size entries.
 * The constructor checks the header and the count before it reads an entry. writeIdxFile puts out
 * the same fields in the same order, so the two must change together.
 */
#include "engine/data/formats/audio/idx_file.h"

#include "common/text.h"

namespace veldrun {

namespace {

constexpr size_t kHeaderSize = 12;
// 16 bytes of name and five 32-bit fields.
constexpr size_t kEntrySize = 36;
constexpr size_t kNameSize = 16;

}  // namespace

IdxFile::IdxFile(DataStream stream) {
  if (stream.remaining() < kHeaderSize) throw IdxError("Unable to load Idx file, it is too short");
  const std::string magic = stream.readString(4);
  if (magic != "GABA") {
    throw IdxError("Unable to load Idx file, did not find magic id \"GABA\", found \"" + magic +
                   "\" instead");
  }
  const uint32_t version = stream.readUint32();
  if (version != 2) {
    throw IdxError("Unable to load Idx file, did not find magic number 2, found " + std::to_string(version) +
                   " instead");
  }
  const uint32_t count = stream.readUint32();
  // Dividing avoids an overflowing product: 100 remaining bytes hold 2 entries, so a count of 3 is
  // refused.
  if (count > stream.remaining() / kEntrySize) {
    throw IdxError("Unable to load Idx file, " + std::to_string(count) + " entries do not fit in the file");
  }
  for (uint32_t i = 0; i < count; ++i) {
    IdxEntry entry;
    entry.filename = stream.readCString(kNameSize) + ".wav";
    entry.offset = stream.readUint32();
    entry.length = stream.readUint32();
    entry.sampleRate = stream.readUint32();
    entry.flags = stream.readUint32();
    entry.chunkSize = stream.readUint32();
    // Copied first, because the entry, name included, is moved from in the next call.
    std::string key = entry.filename;
    entries_.insertOrAssign(std::move(key), std::move(entry));
  }
}

std::vector<uint8_t> writeIdxFile(const std::vector<IdxEntry>& entries) {
  DataStream out;
  out.writeString("GABA").writeUint32(2).writeUint32(static_cast<uint32_t>(entries.size()));
  for (const IdxEntry& entry : entries) {
    std::string_view name = entry.filename;
    // Undoes the suffix added on reading, so names do not gain a second one in a round trip.
    if (text::endsWithIgnoreCase(name, ".wav")) name.remove_suffix(4);
    out.writeString(name, "ASCII", kNameSize);
    out.writeUint32(entry.offset).writeUint32(entry.length).writeUint32(entry.sampleRate);
    out.writeUint32(entry.flags).writeUint32(entry.chunkSize);
  }
  return out.toBytes();
}

}  // namespace veldrun
