/*
 * Reads and writes a list of names kept as a member of an archive: a signature, five 32-bit
 * integers, then the names. The reader checks the signature and uses just the last integer, the
 * name count. An Error raised while reading ends in a warning and nullopt, so the caller can carry
 * on without names.
 */
#include "engine/data/mix/local_mix_database.h"

#include <cstring>

#include "common/log.h"
#include "engine/data/io_errors.h"

namespace veldrun {

namespace {

// The signature text, 0x1A, six fixed bytes and a NUL: 32 bytes in all.
constexpr char kSignature[] = "XCC by Olaf van der Spek\x1A\x04\x17\x27\x10\x19\x80";
// sizeof includes the NUL the compiler adds to the literal. That byte is compared and written too,
// so a change in length would shift the fields that follow.
static_assert(sizeof(kSignature) == 32);
constexpr uint32_t kGameRedAlert2 = 5;
// 32 + 5 * 4 = 52 bytes stand before the first name.
constexpr size_t kHeaderSize = sizeof(kSignature) + 5 * 4;

}  // namespace

std::optional<std::vector<std::string>> readLocalMixDatabase(const MixFile& archive) {
  if (!archive.containsFile(kLocalMixDatabaseName)) return std::nullopt;
  try {
    VirtualFile file = archive.openFile(kLocalMixDatabaseName);
    DataStream& stream = file.stream();
    std::span<const uint8_t> signature = stream.readBytes(sizeof(kSignature));
    if (std::memcmp(signature.data(), kSignature, sizeof(kSignature)) != 0) {
      log::warn("MixFile", "Local mix database has an unknown signature; ignoring it.");
      return std::nullopt;
    }
    // These four values are read only to move the stream on to the count.
    stream.readUint32();  // total size
    stream.readUint32();  // type
    stream.readUint32();  // version
    stream.readUint32();  // game
    uint32_t count = stream.readUint32();
    std::vector<std::string> names;
    // Each name takes at least its NUL: never reserve more than the bytes left.
    names.reserve(std::min<size_t>(count, stream.remaining()));
    // The end of the stream stops the loop too, so a count larger than the data ends the list
    // early.
    for (uint32_t i = 0; i < count && !stream.isEof(); ++i) names.push_back(stream.readCString());
    return names;
  } catch (const Error& e) {
    log::warn("MixFile", "Local mix database could not be read: {}", e.what());
    return std::nullopt;
  }
}

std::vector<uint8_t> writeLocalMixDatabase(const std::vector<std::string>& names) {
  size_t size = kHeaderSize;
  // One more byte per name for its NUL: "a.shp" and "b.pal" give 52 + 6 + 6 = 64.
  for (const std::string& name : names) size += name.size() + 1;
  DataStream out;
  out.writeUint8Array({reinterpret_cast<const uint8_t*>(kSignature), sizeof(kSignature)});
  out.writeUint32(static_cast<uint32_t>(size));
  out.writeUint32(0);
  out.writeUint32(0);
  out.writeUint32(kGameRedAlert2);
  out.writeUint32(static_cast<uint32_t>(names.size()));
  for (const std::string& name : names) out.writeCString(name);
  return out.toBytes();
}

}  // namespace veldrun
