// Limits on unpacking archives into storage: an archive's own claims about
// its sizes are untrusted, so every extraction is capped (entries, bytes per
// entry and in all, path depth, compression ratio), counted while the bytes
// stream, and checked against the free space before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace veldrun {

inline constexpr uint64_t kMaxExtractedFileSize = 2ull * 1024 * 1024 * 1024;   // allowed exactly
inline constexpr uint64_t kMaxExtractedTotalSize = 8ull * 1024 * 1024 * 1024;  // allowed exactly
inline constexpr uint64_t kMaxExtractedEntries = 100'000;
inline constexpr size_t kMaxExtractedPathSegments = 64;
inline constexpr size_t kMaxExtractedSegmentBytes = 255;

struct ExtractionLimits {
  uint64_t maxEntries = kMaxExtractedEntries;
  uint64_t maxEntryBytes = kMaxExtractedFileSize;
  uint64_t maxTotalBytes = kMaxExtractedTotalSize;
  size_t maxPathSegments = kMaxExtractedPathSegments;
  size_t maxSegmentBytes = kMaxExtractedSegmentBytes;
  // Past `ratioFloorBytes` extracted from one archive, at most this many bytes
  // out per byte of archive read: real game content compresses far less, a
  // compression bomb far more.
  uint64_t maxCompressionRatio = 200;
  uint64_t ratioFloorBytes = 16ull * 1024 * 1024;
};

// Throws IOError when one member is over the per-file cap.
void checkExtractedFileSize(const std::string& name, uint64_t size);
// Throws IOError over the total cap and StorageQuotaError when `target`'s
// file system has less free space than `totalBytes`.
void checkExtractionBudget(uint64_t totalBytes, const std::filesystem::path& target);

}  // namespace veldrun
