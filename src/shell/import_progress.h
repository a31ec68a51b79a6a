// Progress of a long import, reported to whoever shows it (a terminal bar, a
// status overlay). Reported on the thread that runs the import.
#pragma once

#include <cstdint>
#include <functional>

namespace veldrun::shell {

struct ImportProgress {
  enum class Stage { Scanning, Copying, Committing };
  Stage stage = Stage::Scanning;
  uint64_t doneFiles = 0;
  uint64_t totalFiles = 0;  // 0 while scanning
  uint64_t doneBytes = 0;
  uint64_t totalBytes = 0;  // 0 while scanning
};

using ProgressListener = std::function<void(const ImportProgress&)>;

inline void report(const ProgressListener& listener, const ImportProgress& progress) {
  if (listener) listener(progress);
}

}  // namespace veldrun::shell
