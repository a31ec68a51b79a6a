/*
 * Collects members, then lays out flags, index and bodies in the form MixFile parses. Members keep
 * their own copies of the bytes, while write works on spans over them and can be called
 * repeatedly. The index is built unencrypted for all layouts; the switch then adds what comes
 * before it and encrypts it if asked.
 */
#include "engine/data/mix/mix_writer.h"

#include <algorithm>
#include <limits>

#include "engine/data/mix/local_mix_database.h"
#include "engine/data/mix/mix_blowfish.h"
#include "engine/data/mix/mix_hash.h"

namespace veldrun {

MixWriter& MixWriter::add(std::string name, std::span<const uint8_t> bytes) {
  // The id is taken before the name is moved away.
  uint32_t id = hashFilename(name);
  members_.push_back({std::move(name), id, {bytes.begin(), bytes.end()}});
  return *this;
}

MixWriter& MixWriter::add(std::string name, std::string_view bytes) {
  return add(std::move(name), {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

MixWriter& MixWriter::addWithHash(uint32_t id, std::span<const uint8_t> bytes) {
  members_.push_back({std::nullopt, id, {bytes.begin(), bytes.end()}});
  return *this;
}

namespace {

struct Body {
  uint32_t id;
  std::span<const uint8_t> bytes;
};

std::vector<uint8_t> indexBytes(const std::vector<Body>& bodies) {
  std::vector<MixEntry> entries;
  uint64_t offset = 0;
  for (const Body& body : bodies) {
    // Offsets follow the order of the bodies and are fixed before sorting: sizes 10 and 20 give
    // offsets 0 and 10 wherever their entries end up.
    entries.push_back({body.id, static_cast<uint32_t>(offset), static_cast<uint32_t>(body.bytes.size())});
    offset += body.bytes.size();
  }
  // No offset or size exceeds the total, so this one check covers the narrowing casts above.
  if (offset > std::numeric_limits<uint32_t>::max()) throw Error("MIX body is larger than 4 GiB");
  // Signed order puts 0x80000000 before 0x00000001. Stability keeps duplicates in the order added,
  // so the last one added wins when read.
  std::stable_sort(entries.begin(), entries.end(), [](const MixEntry& a, const MixEntry& b) {
    return static_cast<int32_t>(a.hash) < static_cast<int32_t>(b.hash);
  });
  DataStream out;
  out.writeUint16(static_cast<uint16_t>(entries.size()));
  out.writeUint32(static_cast<uint32_t>(offset));
  for (const MixEntry& entry : entries) {
    out.writeUint32(entry.hash).writeUint32(entry.offset).writeUint32(entry.length);
  }
  return out.toBytes();
}

}  // namespace

std::vector<uint8_t> MixWriter::write(const MixWriteOptions& options) const {
  // bodies holds a span into this buffer, so it must outlive bodies and stay unchanged once
  // pushed.
  std::vector<uint8_t> database;
  std::vector<Body> bodies;
  for (const Member& member : members_) bodies.push_back({member.id, member.bytes});
  if (options.localMixDatabase) {
    std::vector<std::string> names;
    for (const Member& member : members_) {
      if (member.name) names.push_back(*member.name);
    }
    names.push_back(kLocalMixDatabaseName);
    database = writeLocalMixDatabase(names);
    bodies.push_back({hashFilename(kLocalMixDatabaseName), database});
  }
  // Checked after the database is added, since it takes an index entry too, and before the count
  // is narrowed to 16 bits.
  if (bodies.size() > std::numeric_limits<uint16_t>::max()) throw Error("A MIX holds at most 65535 members");

  std::vector<uint8_t> header = indexBytes(bodies);
  DataStream out;
  uint32_t flags = options.checksumFlag ? kMixChecksumFlag : 0;
  switch (options.layout) {
    case MixLayout::Old:
      if (options.checksumFlag) throw Error("The old MIX layout has no flags");
      // An empty index would read back as the newer layout.
      if (bodies.empty()) throw Error("The old MIX layout cannot hold an empty archive");
      break;
    case MixLayout::Plain:
      out.writeUint32(flags);
      break;
    case MixLayout::Encrypted: {
      if (!options.keyPair) throw Error("Writing an encrypted MIX needs a key pair");
      out.writeUint32(flags | kMixEncryptedFlag);
      MixKeySource source = makeMixKeySource(*options.keyPair, options.blowfishKey);
      out.writeUint8Array(source);
      // Two members need 30 bytes, padded to 32. The reader rounds up the same way and finds the
      // data at 84 + 32 = 116.
      header.resize((header.size() + 7) / 8 * 8, 0);
      MixBlowfish(options.blowfishKey).encrypt(header);
      break;
    }
  }
  out.writeUint8Array(header);
  for (const Body& body : bodies) out.writeUint8Array(body.bytes);
  return out.toBytes();
}

}  // namespace veldrun
