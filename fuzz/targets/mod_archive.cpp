// Mod archives: a ZIP picked for a mod import, listed and extracted into a
// staging folder as the import does it, with every entry name checked.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data/crc32.h"
#include "engine/data/data_stream.h"
#include "fuzz/fuzz_target.h"
#include "shell/mod_import/mod_sources.h"

namespace veldrun::fuzz {
namespace {

namespace fs = std::filesystem;

// One folder per process, in memory where the system offers it, removed at exit.
class WorkFolder {
 public:
  WorkFolder() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzz processes running side by side out of each other's files.
    path_ = base / ("veldrun-fuzz-mod-archive-" + std::to_string(::getpid()));
    fs::create_directories(path_);
  }
  ~WorkFolder() {
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Creates the folder on first use and keeps it for the later inputs. The static object is
// destroyed on a normal exit, so a crash leaves the folder behind.
const fs::path& workFolder() {
  static const WorkFolder folder;
  return folder.path();
}

void read(std::span<const uint8_t> bytes) {
  const fs::path archive = workFolder() / "mod.zip";
  const fs::path staging = workFolder() / "staging";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the import opens it by path.
  std::ofstream(archive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Staging starts empty for each input; otherwise files from an earlier input would show up in
  // the listing, and a find could not be repeated from its bytes alone.
  fs::remove_all(staging);
  fs::create_directories(staging);
  shell::fillFromModArchives({archive.string()}, staging.string(), {});
  shell::listModStaging(staging.string());
}

// A ZIP of stored (uncompressed) entries.
Bytes storedZip(const std::vector<std::pair<std::string, std::string>>& files) {
  // The entries go to one stream and their directory records to another, because the directory has
  // to follow the last entry in the finished archive.
  DataStream out, directory;
  for (const auto& [name, data] : files) {
    // Taken before the entry's header is written, since the directory record must point at that
    // header. In the first seed the second entry starts at 51: 30 bytes of header, 11 of name and
    // 10 of data.
    const uint32_t offset = static_cast<uint32_t>(out.byteLength());
    const uint32_t crc = Crc32::calculateCrc(data);
    const auto size = static_cast<uint32_t>(data.size());
    const auto nameLength = static_cast<uint16_t>(name.size());
    out.writeUint32(0x04034b50).writeUint16(20).writeUint16(0x0800).writeUint16(0).writeUint32(0);
    // The size is written twice, as compressed and uncompressed size, which are equal for stored
    // data.
    out.writeUint32(crc).writeUint32(size).writeUint32(size).writeUint16(nameLength).writeUint16(0);
    out.writeString(name, "ASCII").writeString(data, "ASCII");
    directory.writeUint32(0x02014b50).writeUint16(0x031e).writeUint16(20).writeUint16(0x0800).writeUint16(0);
    directory.writeUint32(0).writeUint32(crc).writeUint32(size).writeUint32(size).writeUint16(nameLength);
    directory.writeUint16(0).writeUint16(0).writeUint16(0).writeUint16(0).writeUint32(0100644u << 16);
    directory.writeUint32(offset).writeString(name, "ASCII");
  }
  // Read before the directory is appended, so that it is the offset at which the directory begins.
  const uint32_t directoryStart = static_cast<uint32_t>(out.byteLength());
  const auto count = static_cast<uint16_t>(files.size());
  out.writeUint8Array(directory.bytes());
  // The count appears twice, for this disk and for the whole archive, which are the same in an
  // archive of one part.
  out.writeUint32(0x06054b50).writeUint16(0).writeUint16(0).writeUint16(count).writeUint16(count);
  out.writeUint32(static_cast<uint32_t>(directory.byteLength())).writeUint32(directoryStart).writeUint16(0);
  return out.toBytes();
}

std::vector<Bytes> seeds() {
  // The first seed has files at the top and in a folder; the second separates its folders with
  // backslashes, so the name check meets both forms.
  return {
      storedZip({{"rulesmd.ini", "[General]\n"}, {"INI/artmd.ini", "[Art]\n"}, {"expandmd01.mix", "mix"}}),
      storedZip({{"Mod\\maps\\custom.map", "[Basic]\n"}})};
}

}  // namespace
VELDRUN_FUZZ_TARGET(mod_archive, read, seeds, ".zip")
}  // namespace veldrun::fuzz
