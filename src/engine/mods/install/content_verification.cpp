/*
 * Walks a folder's tree, adds part files up into the logical files they belong to, and compares
 * the result with the expected list in both directions before reading the metadata and the marker.
 * Lower-cased logical paths are the keys on both sides, so a different case still matches. The
 * walk has to finish before the comparison, because a size is complete only once the last part is
 * added. The first disagreement ends the check with an Error.
 */
#include "engine/mods/install/content_verification.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <set>

#include "common/error.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/install/content_tree.h"
#include "engine/mods/install/work_names.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::mods {

namespace {

std::string parentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A file that cannot be opened, or that is itself a link (O_NOFOLLOW), gives nullopt; an empty
// file gives an empty string and so counts as present.
std::optional<std::string> readSmall(const std::string& path) {
  shell::UniqueFd in(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in) return std::nullopt;
  std::string text;
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(in.get(), buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

// The expected record and the stored one agree in every member but importedAt.
bool sameMetadata(const nlohmann::ordered_json& expected, const nlohmann::ordered_json& stored) {
  // Equal sizes let the loop advance e along with s without testing e against its end.
  if (!stored.is_object() || stored.size() != expected.size()) return false;
  auto e = expected.begin();
  for (auto s = stored.begin(); s != stored.end(); ++s, ++e) {
    // ordered_json iterates in insertion order, so the same members in another order do not match.
    if (s.key() != e.key()) return false;
    if (s.key() == "importedAt") {
      if (!s->is_string() || !isIsoTime(s->get<std::string>())) return false;
    } else if (*s != *e) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string logicalFileOf(const std::string& path) {
  std::string parent = parentOf(path);
  std::string leaf(gamePathLeaf(path));
  if (std::optional<std::pair<std::string, int>> part = parsePartName(leaf)) {
    return parent.empty() ? part->first : parent + "/" + part->first;
  }
  return path;
}

void verifyContentFolder(const std::string& folder, const ExpectedContent& expected, bool allowUnexpected,
                         MarkerRule marker) {
  std::set<std::string> seenPaths;
  std::set<std::string> folders;                  // lower-cased
  std::map<std::string, uint64_t> sizes;          // lower-cased logical path -> size summed over parts
  std::map<std::string, std::string> wholeFiles;  // lower-cased logical path -> the stored whole file
  for (const TreeEntry& entry : listTree(folder)) {
    std::optional<std::string> normalized = tryNormalizeGamePath(entry.path);
    // Links and special files are refused even with allowUnexpected, which relaxes just the checks
    // for extra files and folders.
    if (!normalized || entry.kind == TreeEntryKind::Link || entry.kind == TreeEntryKind::Other) {
      throw Error("Content directory contains an unsupported entry: " + quotedName(entry.path));
    }
    if (!seenPaths.insert(*normalized).second) {
      throw Error("Content directory contains a duplicate path: " + quotedName(*normalized));
    }
    if (entry.kind == TreeEntryKind::Folder) {
      folders.insert(text::toLowerAscii(*normalized));
      continue;
    }
    // The whole path is compared, so these names are passed over at the top of the folder alone;
    // in a subfolder they count as content.
    if (*normalized == kImportMarkerFile || *normalized == kMetadataFile) continue;
    bool isPart = parsePartName(std::string(gamePathLeaf(*normalized))).has_value();
    std::string key = text::toLowerAscii(logicalFileOf(*normalized));
    if (!isPart) {
      // A logical file is either whole or in parts. A whole file is refused after another of the
      // same key ("X.mix", "x.mix") or after a part of it, and the branch below refuses a part
      // after the whole file, so listing order does not matter.
      if (wholeFiles.contains(key) || (sizes.contains(key) && !wholeFiles.contains(key))) {
        throw Error("Staged content contains duplicate normalized path: " + quotedName(*normalized));
      }
      wholeFiles[key] = *normalized;
    } else if (wholeFiles.contains(key)) {
      throw Error("Staged content contains duplicate normalized path: " + quotedName(*normalized));
    }
    // Parts x.part000 of 8 bytes and x.part001 of 3 leave 11 under "x". An empty file still gets
    // an entry, which the search for missing files needs.
    sizes[key] += entry.size;
  }

  std::map<std::string, const ContentFileRecord*> expectedByKey;
  std::set<std::string> expectedFolders;
  for (const ContentFileRecord& file : expected.files) {
    expectedByKey[text::toLowerAscii(file.path)] = &file;
    // For "a/b/c.ini" this adds "a/b", then "a", and stops when no parent is left.
    for (std::string parent = parentOf(file.path); !parent.empty(); parent = parentOf(parent))
      expectedFolders.insert(text::toLowerAscii(parent));
  }
  for (const auto& [key, size] : sizes) {
    auto wanted = expectedByKey.find(key);
    if (wanted == expectedByKey.end()) {
      if (allowUnexpected) continue;
      throw Error("Staged content contains an unexpected path: " + quotedName(key));
    }
    if (size != wanted->second->size) {
      throw Error("Staged content has an incomplete file: " + quotedName(wanted->second->path));
    }
  }
  for (const ContentFileRecord& file : expected.files) {
    if (!sizes.contains(text::toLowerAscii(file.path))) {
      throw Error("Staged content is missing an expected path: " + quotedName(file.path));
    }
  }
  if (!allowUnexpected) {
    for (const std::string& found : folders) {
      if (!expectedFolders.contains(found)) {
        throw Error("Staged content contains an unexpected directory: " + quotedName(found));
      }
    }
  }

  std::optional<std::string> metadataText = readSmall(folder + "/" + kMetadataFile);
  if (!metadataText) throw Error("Staged content is missing its metadata");
  // With exceptions turned off, malformed text comes back as a discarded value, tested next.
  nlohmann::ordered_json stored = nlohmann::ordered_json::parse(*metadataText, nullptr, false);
  if (stored.is_discarded() || !stored.is_object())
    throw Error("Staged content metadata could not be parsed");
  if (!sameMetadata(expected.metadata, stored)) throw Error("Staged content metadata is invalid");

  std::optional<std::string> markerText = readSmall(folder + "/" + kImportMarkerFile);
  if (marker == MarkerRule::Required) {
    if (!markerText) throw Error("Staged content is missing its import marker");
    if (!isImportMarkerFor(*markerText, expected.id)) throw Error("Staged content import marker is invalid");
  } else if (markerText) {
    throw Error("Committed content still has an import marker");
  }
}

}  // namespace veldrun::mods
