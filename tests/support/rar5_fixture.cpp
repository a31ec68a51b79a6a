/*
 * Builds a RAR 5 archive in memory and writes it out in one go. The signature comes first, then a
 * main block, one file block per entry with its stored data behind it, and an end block. Each
 * header is assembled as plain bytes and then wrapped by the block helper, which adds size and
 * checksum.
 */
#include "support/rar5_fixture.h"

#include <zlib.h>

#include "support/test_files.h"

namespace veldrun::testing {

namespace {

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
// The do-while makes zero still take one byte.
void putVint(std::string& out, uint64_t value) {
  do {
    uint8_t byte = value & 0x7F;
    value >>= 7;
    out.push_back(static_cast<char>(byte | (value ? 0x80 : 0)));
  } while (value);
}

void put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t crcOf(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// One block: CRC32, then the header size and the header it covers.
std::string block(const std::string& header) {
  // The checksum covers the size field as well as the header, so both are joined before it is
  // computed.
  std::string sized;
  putVint(sized, header.size());
  sized += header;
  std::string out;
  put32(out, crcOf(sized));
  return out + sized;
}

constexpr uint64_t kFileHeader = 2, kMainHeader = 1, kEndHeader = 5;
constexpr uint64_t kHasExtra = 0x0001, kHasData = 0x0002;
constexpr uint64_t kFileHasCrc = 0x0004;
constexpr uint64_t kRedirectionRecord = 5;
constexpr uint64_t kUnixHost = 1;

}  // namespace

void writeRar5(const std::filesystem::path& path, const std::vector<Rar5Entry>& entries) {
  std::string archive = "Rar!\x1A\x07\x01";
  // The closing zero byte is pushed separately because a string built from a literal stops at the
  // first NUL.
  archive.push_back('\0');
  std::string main;
  putVint(main, kMainHeader);
  putVint(main, 0);  // header flags
  putVint(main, 0);  // archive flags
  archive += block(main);

  for (const Rar5Entry& entry : entries) {
    bool file = entry.kind == Rar5Entry::Kind::File;
    std::string extra;
    if (!file) {
      std::string record;
      putVint(record, kRedirectionRecord);
      putVint(record, entry.kind == Rar5Entry::Kind::HardLink ? 4 : 1);
      putVint(record, 0);  // flags
      putVint(record, entry.target.size());
      record += entry.target;
      // The size counts from the record type onward: a five-character target gives a 9-byte record
      // and 10 bytes of extra area.
      putVint(extra, record.size());
      extra += record;
    }
    std::string header;
    putVint(header, kFileHeader);
    putVint(header, kHasData | (extra.empty() ? 0 : kHasExtra));
    // The extra area's size is present only when its flag is set, and comes before the data size;
    // the area itself ends the header, after the name.
    if (!extra.empty()) putVint(header, extra.size());
    putVint(header, entry.data.size());  // data size
    putVint(header, kFileHasCrc);        // file flags
    putVint(header, entry.data.size());  // unpacked size
    putVint(header, file ? 0100644 : 0120777);
    put32(header, crcOf(entry.data));
    putVint(header, 0);  // stored, no dictionary
    putVint(header, kUnixHost);
    putVint(header, entry.name.size());
    header += entry.name;
    header += extra;
    archive += block(header) + entry.data;
  }
  std::string end;
  putVint(end, kEndHeader);
  putVint(end, 0);
  putVint(end, 0);
  archive += block(end);
  writeTestFile(path, archive);
}

}  // namespace veldrun::testing
