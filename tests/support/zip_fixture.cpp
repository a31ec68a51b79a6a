/*
 * Builds a ZIP archive in memory from the queued entries and writes it out in one go. One pass
 * grows two strings: local headers with their data, and the matching central directory, which goes
 * after the last entry and before the end record. Overridden values reach both headers unchecked.
 */
#include "support/zip_fixture.h"

#include <zlib.h>

#include <stdexcept>

#include "support/file_fixtures.h"

namespace veldrun::testing {

namespace {

void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

std::string rawDeflate(const std::string& data) {
  z_stream stream{};
  // Negative window bits give a raw deflate stream without zlib header and trailer, as ZIP method
  // 8 expects.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // deflateBound covers the worst case, so one Z_FINISH call can complete the stream; the resize
  // then trims the slack.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

ZipFixture& ZipFixture::add(ZipEntrySpec entry) {
  entries_.push_back(std::move(entry));
  return *this;
}

void ZipFixture::write(const std::filesystem::path& path) const {
  std::string archive;
  std::string directory;
  for (const ZipEntrySpec& entry : entries_) {
    std::string stored = entry.deflate ? rawDeflate(entry.data) : entry.data;
    // The CRC covers the uncompressed data, even when the entry is deflated or declares another
    // size.
    uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
    uint32_t flags = (entry.utf8Flag ? 0x0800 : 0) | (entry.encrypted ? 0x0001 : 0);
    uint32_t method = entry.deflate ? 8 : 0;
    uint32_t size = entry.declaredSize.value_or(static_cast<uint32_t>(entry.data.size()));
    // Taken before the local header is appended, since the directory must point at that header;
    // the first entry gets 0.
    uint32_t offset = static_cast<uint32_t>(archive.size());

    put32(archive, 0x04034b50);
    for (uint32_t v : {20u, flags, method, 0u, 0x21u}) put16(archive, v);
    put32(archive, crc);
    put32(archive, static_cast<uint32_t>(stored.size()));
    put32(archive, size);
    put16(archive, static_cast<uint32_t>(entry.name.size()));
    put16(archive, 0);
    archive += entry.name;
    archive += stored;

    put32(directory, 0x02014b50);
    for (uint32_t v : {(3u << 8) | 20u, 20u, flags, method, 0u, 0x21u}) put16(directory, v);
    put32(directory, crc);
    put32(directory, static_cast<uint32_t>(stored.size()));
    put32(directory, size);
    for (uint32_t v : {static_cast<uint32_t>(entry.name.size()), 0u, 0u, 0u, 0u}) put16(directory, v);
    // The mode belongs in the high 16 bits: 0100644 is 0x81A4, stored as 0x81A40000.
    put32(directory, entry.unixMode << 16);
    put32(directory, offset);
    directory += entry.name;
  }
  // Read before the append, while the archive's length is still where the directory starts.
  uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
  archive += directory;
  put32(archive, 0x06054b50);
  for (uint32_t v :
       {0u, 0u, static_cast<uint32_t>(entries_.size()), static_cast<uint32_t>(entries_.size())}) {
    put16(archive, v);
  }
  put32(archive, static_cast<uint32_t>(directory.size()));
  put32(archive, directoryOffset);
  put16(archive, 0);
  writeFile(path, archive);
}

}  // namespace veldrun::testing
