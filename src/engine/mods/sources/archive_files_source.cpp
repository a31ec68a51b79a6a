/*
 * Opens archive files from disk and lists them as a content source. Opening a listed name looks up
 * the input prepared here and returns its reader, so a file that cannot be opened is refused up
 * front.
 */
#include "engine/mods/sources/archive_files_source.h"

#include <map>
#include <memory>

#include "engine/mods/mods_errors.h"
#include "engine/storage/archive/archive_reader.h"

namespace veldrun::mods {

ContentSource archiveFilesSource(const std::vector<std::filesystem::path>& archives,
                                 const std::vector<std::string>& names) {
  ContentSource source;
  source.kind = "archives";
  // Shared with the openFile closure, which needs the inputs after this function has returned.
  auto inputs = std::make_shared<std::map<std::string, ArchiveInput>>();
  for (size_t i = 0; i < archives.size(); ++i) {
    std::string name = i < names.size() ? names[i] : archives[i].filename().string();
    ArchiveInput input;
    try {
      input = archiveInputOfFile(archives[i].string());
    } catch (const Error& e) {
      throw ContentRefusedError(e.what());
    }
    if (i == 0) source.name = name;
    // Reads the size before the next line moves the input away.
    source.files.push_back({name, input.size});
    inputs->emplace(name, std::move(input));
  }
  source.openFile = [inputs](const std::string& path) -> ContentChunkReader {
    auto found = inputs->find(path);
    if (found == inputs->end()) throw ContentRefusedError("No archive is named " + path);
    return found->second.readAt;
  };
  return source;
}

}  // namespace veldrun::mods
