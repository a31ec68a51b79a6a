/*
 * Lists a mod folder through the shell and serves its files in place, without copying them. The
 * listing is taken once; opening a file looks up its path there, walks down from the root folder
 * by the recorded names and checks what it finds, as the disk may have changed in between.
 */
#include "engine/mods/sources/folder_content_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/mods_errors.h"
#include "shell/files/no_follow.h"
#include "shell/mod_import/mod_sources.h"
#include "shell/shell_error.h"

namespace veldrun::mods {

namespace {

// Opens a walked file below `root` one folder at a time, never through a link.
shell::UniqueFd openBelow(const std::string& root, const std::vector<std::string>& names) {
  std::error_code error;
  shell::UniqueFd folder = shell::openFolder(root, error);
  // For {"art", "x.shp"} this opens "art" and leaves the last name to the file open below. The
  // first error ends the walk. `names` must not be empty.
  for (size_t i = 0; !error && i + 1 < names.size(); ++i)
    folder = shell::openFolderAt(folder.get(), names[i], error);
  shell::UniqueFd file;
  if (!error) file = shell::openFileAt(folder.get(), names.back(), error);
  if (error) throw IOError("Could not open " + quotedName(names.back()) + ": " + error.message());
  return file;
}

}  // namespace

ContentSource folderContentSource(const std::string& folder) {
  shell::ModFolderListing listing;
  try {
    listing = shell::listModFolder(folder);
  } catch (const shell::ShellError& e) {
    throw ContentRefusedError(e.what());
  }
  ContentSource source;
  source.kind = "directory";
  source.name = listing.sourceName;
  auto files = std::make_shared<std::map<std::string, shell::ModFolderFile>>();
  for (shell::ModFolderFile& file : listing.files) {
    // Must come before the move in the next line.
    source.files.push_back({file.path, file.file.size});
    files->emplace(file.path, std::move(file));
  }
  source.openFile = [files, root = listing.folder](const std::string& path) -> ContentChunkReader {
    auto found = files->find(path);
    if (found == files->end())
      throw FileNotFoundError("File " + quotedName(path) + " is not in the mod folder");
    // Shared by all copies of the returned reader; the descriptor closes with the last one.
    auto fd = std::make_shared<shell::UniqueFd>(openBelow(root, found->second.file.names));
    struct stat info {};
    // Checks the opened descriptor, not the path, so the answer concerns the very file that will
    // be read.
    if (::fstat(fd->get(), &info) != 0 || !S_ISREG(info.st_mode)) {
      throw IOError(quotedName(path) + " is no longer a regular file");
    }
    return [fd, path](uint64_t offset, std::span<uint8_t> out) -> size_t {
      while (true) {
        // pread leaves the file position alone, so reads may come at any offset. It may return
        // fewer bytes than asked, and 0 at the end of the file; an interrupted call is repeated.
        ssize_t n = ::pread(fd->get(), out.data(), out.size(), static_cast<off_t>(offset));
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) throw IOError("Could not read " + quotedName(path) + ": " + std::strerror(errno));
      }
    };
  };
  return source;
}

}  // namespace veldrun::mods
