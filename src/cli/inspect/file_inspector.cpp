#include "cli/inspect/file_inspector.h"

#include <algorithm>

#include "cli/inspect/format_table.h"
#include "common/text.h"

namespace veldrun::cli {

namespace {

template <class Entry>
const Entry* findByExtension(const std::vector<Entry>& entries, const std::filesystem::path& path) {
  std::string extension = text::toLowerAscii(path.extension().string());
  for (const Entry& entry : entries) {
    if (std::find(entry.extensions.begin(), entry.extensions.end(), extension) != entry.extensions.end()) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

const FileInspector* findInspector(const std::filesystem::path& path) {
  return findByExtension(fileInspectors(), path);
}

const FileConverter* findConverter(const std::filesystem::path& path) {
  return findByExtension(fileConverters(), path);
}

}  // namespace veldrun::cli
