// VirtualFile: a name plus a DataStream over the file's bytes. It may own its
// bytes or be a window onto an archive's bytes; decoders cannot tell.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_stream.h"

namespace veldrun {

class VirtualFile {
 public:
  VirtualFile(DataStream stream, std::string filename)
      : stream_(std::move(stream)), filename_(std::move(filename)) {}

  // Reads a whole file from disk. A read failure becomes IOError:
  // File "ra2.mix" could not be read (EACCES). The name defaults to the file's own name.
  static VirtualFile fromRealFile(const std::string& path, std::string name = {});
  // Maps a whole file from disk read-only instead of reading it (large archives).
  static VirtualFile fromMappedFile(const std::string& path, std::string name = {});
  // Files laid back to back as one (see MappedFileBuffer for what they need).
  static VirtualFile fromMappedFiles(const std::vector<std::string>& paths, std::string name);
  static VirtualFile fromBytes(std::vector<uint8_t> bytes, std::string filename);
  static VirtualFile fromBytes(std::string_view bytes, std::string filename);
  // The window of `length` bytes at `offset` in `source`, without copying
  // (clamped to the source). Archives hand out their members this way.
  static VirtualFile factory(const DataStream& source, std::string filename, size_t offset = 0,
                             std::optional<size_t> length = std::nullopt);

  DataStream& stream() { return stream_; }
  const DataStream& stream() const { return stream_; }
  const std::string& filename() const { return filename_; }

  // Seeks to 0 and returns the whole content (one char per byte by default).
  std::string readAsString(std::string_view encoding = "ASCII");
  std::span<const uint8_t> getBytes() const { return stream_.bytes(); }
  size_t getSize() const { return stream_.byteLength(); }

 private:
  DataStream stream_;
  std::string filename_;
};

}  // namespace veldrun
