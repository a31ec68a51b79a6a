/*
 * Picks the table entry for a path by its extension, and splits arguments that name a sound inside
 * a bank.
 */
#include "cli/inspect/file_inspector.h"

#include <algorithm>

#include "cli/inspect/format_table.h"
#include "common/text.h"

namespace veldrun::cli {

namespace {

// The first entry listing the extension wins, so table order decides when two share one. Only the
// path is lowered, hence the tables must hold lower-case extensions.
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

std::optional<ArchiveMember> splitArchiveMember(const std::string& argument) {
  std::error_code error;
  // An existing file wins, even if its name holds a colon.
  if (std::filesystem::exists(argument, error)) return std::nullopt;
  const size_t colon = argument.rfind(':');
  // Both halves must be non-empty: "audio.bag:" and ":a.wav" are refused.
  if (colon == std::string::npos || colon == 0 || colon + 1 == argument.size()) return std::nullopt;
  ArchiveMember member{argument.substr(0, colon), argument.substr(colon + 1)};
  if (!text::equalsIgnoreCase(member.archive.extension().string(), ".bag")) return std::nullopt;
  return member;
}

}  // namespace veldrun::cli
