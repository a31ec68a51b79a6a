// Limits on unpacking archives into storage: an archive's own claims about
// its sizes are untrusted, so every extraction is capped and checked against
// the free space before anything is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace veldrun {

inline constexpr uint64_t kMaxExtractedFileSize = 2ull * 1024 * 1024 * 1024;
inline constexpr uint64_t kMaxExtractedTotalSize = 8ull * 1024 * 1024 * 1024;

// Throws IOError when one member is over the per-file cap.
void checkExtractedFileSize(const std::string& name, uint64_t size);
// Throws IOError over the total cap and StorageQuotaError when `target`'s
// file system has less free space than `totalBytes`.
void checkExtractionBudget(uint64_t totalBytes, const std::filesystem::path& target);

}  // namespace veldrun
