/*
 * Builds named files from disk, from memory maps, from byte vectors or as windows onto another
 * stream, each ending as a DataStream paired with a name. The disk loaders turn a failure into one
 * IOError wording with the file's name and the errno name, so callers see the same message whether
 * a file was read or mapped.
 */
#include "engine/data/virtual_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/data/io_errors.h"

namespace veldrun {

namespace {

std::string baseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// strerrorname_np is a glibc extension that returns null for a number it does not know, hence the
// fallback.
std::string errnoName(int err) {
  const char* name = strerrorname_np(err);
  return name ? name : "UnknownError";
}

IOError readFailure(const std::string& name, int err) {
  return IOError("File \"" + name + "\" could not be read (" + errnoName(err) + ")");
}

}  // namespace

VirtualFile VirtualFile::fromRealFile(const std::string& path, std::string name) {
  if (name.empty()) name = baseName(path);
  // Cleared so that a value left by an earlier call is not reported as the cause; if it stays 0,
  // ENOENT or EIO stands in.
  errno = 0;
  // Opened at the end so that tellg gives the size; the read therefore needs the seek back to 0.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw readFailure(name, errno ? errno : ENOENT);
  std::streamoff size = in.tellg();
  if (size < 0) throw readFailure(name, errno ? errno : EIO);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    throw readFailure(name, errno ? errno : EIO);
  }
  return VirtualFile(DataStream(std::move(bytes)), std::move(name));
}

VirtualFile VirtualFile::fromMappedFile(const std::string& path, std::string name) {
  if (name.empty()) name = baseName(path);
  std::shared_ptr<const ByteBuffer> mapped;
  try {
    mapped = std::make_shared<MappedFileBuffer>(path);
  } catch (const IOError&) {
    throw readFailure(name, errno ? errno : EIO);
  }
  return VirtualFile(DataStream(std::move(mapped)), std::move(name));
}

// The name is used as given, even when empty, since several paths offer no single default.
VirtualFile VirtualFile::fromMappedFiles(const std::vector<std::string>& paths, std::string name) {
  std::shared_ptr<const ByteBuffer> mapped;
  try {
    mapped = std::make_shared<MappedFileBuffer>(paths);
  } catch (const IOError&) {
    throw readFailure(name, errno ? errno : EIO);
  }
  return VirtualFile(DataStream(std::move(mapped)), std::move(name));
}

VirtualFile VirtualFile::fromBytes(std::vector<uint8_t> bytes, std::string filename) {
  return VirtualFile(DataStream(std::move(bytes)), std::move(filename));
}

VirtualFile VirtualFile::fromBytes(std::string_view bytes, std::string filename) {
  return fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::move(filename));
}

VirtualFile VirtualFile::factory(const DataStream& source, std::string filename, size_t offset,
                                 std::optional<size_t> length) {
  return VirtualFile(DataStream::viewOf(source, offset, length), std::move(filename));
}

std::string VirtualFile::readAsString(std::string_view encoding) {
  // An earlier read may have moved the position, which would cut off the start of the result.
  stream_.seek(0);
  return stream_.readString(std::nullopt, encoding);
}

}  // namespace veldrun
