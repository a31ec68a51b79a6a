// Unpacks the members of a picked archive (zip, 7z or rar) whose leaf
// matches a pattern into a folder of storage. Every member path is
// normalised and confined, links and special files are refused, and sizes are
// capped and checked against the free space before anything is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/real_file_system_dir.h"

namespace veldrun {

struct ExtractedFile {
  std::string archivePath;  // as normalised from the archive
  std::string storedPath;   // where it was written in the target folder
  uint64_t size = 0;
};

// `patterns` use "*" for any run of characters and match a member's leaf
// case-insensitively; with `insideFolder`, only members below a folder of
// that name qualify. Files are stored under their lower-cased leaf. Returns
// one list per pattern, in order. Throws IOError
// for an unreadable archive or one over the caps, StorageQuotaError when the
// space is missing.
std::vector<std::vector<ExtractedFile>> extractArchiveMembers(const std::filesystem::path& archive,
                                                              const std::vector<std::string>& patterns,
                                                              RealFileSystemDir& target,
                                                              std::string_view insideFolder = {});

bool matchesLeafPattern(std::string_view leaf, std::string_view pattern);

}  // namespace veldrun
