/*
 * Checks sizes against fixed caps and the free space of the target, and throws when one does not
 * fit. It reserves nothing, so the space is only known for the moment of the call.
 */
#include "engine/storage/extraction_limits.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/storage/storage_errors.h"

namespace veldrun {

void checkExtractedFileSize(const std::string& name, uint64_t size) {
  // A file of exactly the maximum size still passes.
  if (size > kMaxExtractedFileSize) {
    throw IOError(fmt::format("\"{}\" is {} bytes; extracted files may be at most {} bytes", name, size,
                              kMaxExtractedFileSize));
  }
}

void checkExtractionBudget(uint64_t totalBytes, const std::filesystem::path& target) {
  if (totalBytes > kMaxExtractedTotalSize) {
    throw IOError(fmt::format("The archive would extract {} bytes; at most {} bytes are allowed", totalBytes,
                              kMaxExtractedTotalSize));
  }
  std::error_code ec;
  std::filesystem::space_info space = std::filesystem::space(target, ec);
  // On failure the fields of `space` hold the largest value, so without this check an unknown
  // amount would pass as enough.
  if (ec) throw IOError("Could not check the free space of \"" + target.string() + "\": " + ec.message());
  if (space.available < totalBytes) {
    throw StorageQuotaError(fmt::format("Not enough free space: {} bytes needed, {} bytes available",
                                        totalBytes, space.available));
  }
}

}  // namespace veldrun
