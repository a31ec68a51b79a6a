// Counts the warnings logged while it lives, still passing every line on to
// the previous sink (so they reach stderr as usual).
#pragma once

#include <cstddef>

#include "common/log.h"

namespace veldrun::cli {

class WarningCounter {
 public:
  WarningCounter();
  ~WarningCounter();
  WarningCounter(const WarningCounter&) = delete;
  WarningCounter& operator=(const WarningCounter&) = delete;

  size_t count() const { return count_; }

 private:
  size_t count_ = 0;
  LogSink previous_;
};

}  // namespace veldrun::cli
