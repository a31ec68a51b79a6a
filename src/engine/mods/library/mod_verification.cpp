/*
 * Compares what lies in an installed mod's folder with the file list in its metadata. One pass
 * over the tree collects sizes by logical path, a second over the recorded files checks each size
 * and then its SHA-256, and whatever was collected but not recorded is reported at the end.
 * Findings gather as text in the result; missing or unusable metadata ends the check early, since
 * there is nothing to compare with.
 */
#include "engine/mods/library/mod_verification.h"

#include <nettle/sha2.h>

#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/install/content_metadata.h"
#include "engine/mods/install/content_tree.h"
#include "engine/mods/install/content_verification.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/library/local_mods.h"

namespace veldrun::mods {

namespace {

// Hashes chunk by chunk and adds the length to the caller's running total. The result is 64
// lowercase hex digits, with a byte of 10 written as "0a"; the caller compares it as plain text.
std::string digestOf(const std::string& root, const std::string& path, uint64_t& bytes) {
  sha256_ctx digest;
  sha256_init(&digest);
  readTreeFile(root, path, [&](std::span<const uint8_t> chunk) {
    sha256_update(&digest, chunk.size(), chunk.data());
    bytes += chunk.size();
  });
  uint8_t sum[SHA256_DIGEST_SIZE];
  sha256_digest(&digest, sizeof sum, sum);
  std::string out;
  for (uint8_t b : sum) out += fmt::format("{:02x}", b);
  return out;
}

}  // namespace

ModVerification verifyInstalledMod(const std::filesystem::path& storageRoot, std::string_view id) {
  std::optional<std::string> folder = findModFolder(storageRoot, id);
  if (!folder) throw Error("The mod " + quotedName(id) + " is not installed");
  ModVerification result;
  result.folder = *folder;
  const std::string root = (modsFolderOf(storageRoot) / *folder).string();
  std::vector<TreeEntry> entries = listTree(root);

  std::map<std::string, uint64_t> stored;  // logical path -> size over its pieces
  bool metadataPresent = false;
  for (const TreeEntry& entry : entries) {
    if (entry.kind == TreeEntryKind::Link || entry.kind == TreeEntryKind::Other) {
      result.problems.push_back("Not a file or a folder: " + quotedName(entry.path));
    } else if (entry.kind == TreeEntryKind::File) {
      if (entry.path == kImportMarkerFile) {
        result.problems.push_back("The installation is incomplete: it still holds its import marker");
      } else if (entry.path == kMetadataFile) {
        metadataPresent = true;
      } else {
        // Pieces that map to one logical path add up: 100 and 50 bytes count as one file of 150.
        stored[logicalFileOf(entry.path)] += entry.size;
      }
    }
  }
  if (!metadataPresent) {
    result.problems.push_back("The installation has no " + std::string(kMetadataFile));
    return result;
  }
  std::optional<std::vector<ContentFileRecord>> recorded;
  try {
    std::string text;
    readTreeFile(root, kMetadataFile,
                 [&](std::span<const uint8_t> chunk) { text.append(chunk.begin(), chunk.end()); });
    recorded = recordedFiles(nlohmann::json::parse(text, nullptr, false));
  } catch (const Error& e) {
    result.problems.push_back(std::string("The metadata cannot be read: ") + e.what());
    return result;
  }
  if (!recorded) {
    result.problems.push_back("The metadata records no files to check");
    return result;
  }
  for (const ContentFileRecord& file : *recorded) {
    auto found = stored.find(file.path);
    if (found == stored.end()) {
      result.problems.push_back("Missing: " + quotedName(file.path));
      continue;
    }
    // A wrong size already proves a difference, so hashing is skipped. Such a file still counts in
    // filesChecked but adds nothing to bytesChecked.
    if (found->second != file.size) {
      result.problems.push_back(
          fmt::format("{} has {} bytes, not {}", quotedName(file.path), found->second, file.size));
    } else if (digestOf(root, file.path, result.bytesChecked) != file.sha256) {
      result.problems.push_back("Changed since it was installed: " + quotedName(file.path));
    }
    ++result.filesChecked;
    // Removing each match leaves only unrecorded files for the last loop.
    stored.erase(found);
  }
  for (const auto& [path, size] : stored)
    result.problems.push_back("Not part of the installation: " + quotedName(path));
  return result;
}

}  // namespace veldrun::mods
