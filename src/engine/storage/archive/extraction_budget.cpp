/*
 * Adds up entries, declared bytes and extracted bytes, and throws as soon as a sum passes its
 * limit. The sums only grow, so one object given to several archives limits them together.
 */
#include "engine/storage/archive/extraction_budget.h"

#include <fmt/format.h>

#include "engine/storage/archive/archive_fault.h"

namespace veldrun {

void ExtractionBudget::countEntry(const std::string& name) {
  // Counts first, then compares: with a limit of 3, the third entry passes and the fourth throws.
  if (++entries_ > limits_.maxEntries) {
    throw ArchiveFault(ArchiveFaultKind::TooManyEntries, name,
                       fmt::format("The archives hold more than {} entries", limits_.maxEntries));
  }
}

void ExtractionBudget::addDeclared(const std::string& name, uint64_t size) {
  if (size > limits_.maxEntryBytes) {
    throw ArchiveFault(
        ArchiveFaultKind::EntryTooLarge, name,
        fmt::format("\"{}\" declares {} bytes; at most {} are allowed", name, size, limits_.maxEntryBytes));
  }
  // The size was capped above, so the sum cannot wrap as long as both limits together fit in 64
  // bits.
  declared_ += size;
  if (declared_ > limits_.maxTotalBytes) {
    throw ArchiveFault(ArchiveFaultKind::ExtractionLimit, name,
                       fmt::format("The archives declare more than {} bytes", limits_.maxTotalBytes));
  }
}

void ExtractionBudget::addExtracted(const std::string& name, uint64_t entryBytes, uint64_t n) {
  extracted_ += n;
  // The caller keeps the entry's own count; only the total is kept here.
  if (entryBytes > limits_.maxEntryBytes || extracted_ > limits_.maxTotalBytes) {
    throw ArchiveFault(ArchiveFaultKind::ExtractionLimit, name,
                       fmt::format("\"{}\" extracts past the limit of {} bytes per entry and {} in all", name,
                                   limits_.maxEntryBytes, limits_.maxTotalBytes));
  }
}

}  // namespace veldrun
