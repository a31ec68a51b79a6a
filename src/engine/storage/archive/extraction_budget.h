// The running count of one import against its extraction limits, over every
// archive of the import: entries, declared sizes and the bytes that actually
// stream out. Each check throws ArchiveFault with the limit's kind.
#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/extraction_limits.h"

namespace veldrun {

class ExtractionBudget {
 public:
  explicit ExtractionBudget(ExtractionLimits limits = {}) : limits_(limits) {}

  const ExtractionLimits& limits() const { return limits_; }

  // One more entry (TooManyEntries past the cap).
  void countEntry(const std::string& name);
  // An entry's declared size: EntryTooLarge past the per-entry cap,
  // ExtractionLimit when the declared sizes pass the total cap.
  void addDeclared(const std::string& name, uint64_t size);
  uint64_t declaredBytes() const { return declared_; }

  // `n` more bytes of an entry that has now streamed `entryBytes` in all
  // (ExtractionLimit past either cap).
  void addExtracted(const std::string& name, uint64_t entryBytes, uint64_t n);
  uint64_t extractedBytes() const { return extracted_; }

 private:
  ExtractionLimits limits_;
  uint64_t entries_ = 0;
  uint64_t declared_ = 0;
  uint64_t extracted_ = 0;
};

}  // namespace veldrun
