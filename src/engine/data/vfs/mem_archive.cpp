/*
 * Keeps files in a map from canonical key to the file and its normalised name. Adding and lookup
 * both reduce a name to that key, which is what makes lookup ignore case, and each successful add
 * raises the revision reported to users of the archive.
 */
#include "engine/data/vfs/mem_archive.h"

#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

// The name is copied out first because the file is moved away in the same call.
void MemArchive::addFile(VirtualFile file) {
  std::string name = file.filename();
  addFile(name, std::move(file));
}

void MemArchive::addFile(std::string_view name, VirtualFile file) {
  std::string normalized = normalizeGamePath(name);
  std::string key = canonicalGameKey(normalized);
  if (Stored* existing = files_.find(key)) {
    // Holding "Rules.ini" and adding "rules.ini" gives one key but two names, so it throws and
    // leaves the held file and the revision untouched.
    if (existing->name != normalized) {
      throw Error("Case-insensitive filename collision in archive: " + existing->name + " and " + normalized);
    }
    existing->file = std::move(file);
  } else {
    files_.insert(std::move(key), Stored{std::move(normalized), std::move(file)});
  }
  ++revision_;
}

bool MemArchive::containsFile(std::string_view name) const {
  // A name that has no canonical key is reported as absent instead of throwing.
  std::optional<std::string> key = tryCanonicalGameKey(name);
  return key && files_.contains(*key);
}

VirtualFile MemArchive::openFile(std::string_view name) const {
  std::optional<std::string> key = tryCanonicalGameKey(name);
  const Stored* stored = key ? files_.find(*key) : nullptr;
  if (!stored) throw FileNotFoundError("File \"" + std::string(name) + "\" not found in MemArchive");
  // A fresh window, so each caller gets its own cursor.
  return VirtualFile(DataStream::viewOf(stored->file.stream()), std::string(name));
}

std::optional<std::vector<std::string>> MemArchive::listFiles() const {
  std::vector<std::string> names;
  names.reserve(files_.size());
  for (const auto& [key, stored] : files_) names.push_back(stored.name);
  return names;
}

}  // namespace veldrun
