// Why an archive, or one of its entries, is refused. The archive core raises
// one error class with a kind; each importer turns the kind into its own
// message, since the shell and the engine word them differently.
#pragma once

#include <string>

#include "common/error.h"

namespace veldrun {

enum class ArchiveFaultKind {
  Unreadable,        // not an archive of the accepted formats, or damaged beyond opening
  OtherFormat,       // an archive or compressed file of a format that is not accepted
  Damaged,           // a header or the data of an entry cannot be read
  UnreadableName,    // an entry name that is not text
  Encrypted,         // an entry needs a password
  SymbolicLink,      // an entry is a symbolic link
  HardLink,          // an entry is a hard link to another entry
  SpecialEntry,      // an entry is a device, a FIFO, a socket or of no known kind
  TooManyEntries,    // past the entry cap, counted over every archive of an import
  EntryTooLarge,     // an entry whose declared size is past the per-entry cap
  ExtractionLimit,   // bytes streamed past the per-entry or total cap
  CompressionRatio,  // far more bytes out than any real content compresses to
  SizeMismatch,      // the bytes of an entry differ from its declared size
};

class ArchiveFault : public Error {
 public:
  ArchiveFault(ArchiveFaultKind kind, std::string entry, const std::string& message)
      : Error("ArchiveFault", message, {}), kind_(kind), entry_(std::move(entry)) {}

  ArchiveFaultKind kind() const { return kind_; }
  // The entry's name as the archive gives it ("" for faults of the whole archive).
  const std::string& entry() const { return entry_; }

 private:
  ArchiveFaultKind kind_;
  std::string entry_;
};

}  // namespace veldrun
