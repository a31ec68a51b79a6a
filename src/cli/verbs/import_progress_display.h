// Shows the progress of an import on the terminal: a redrawn bar when the
// output is a terminal, plain lines (a line per percent) otherwise.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "shell/import_progress.h"

namespace veldrun::cli {

class ImportProgressDisplay {
 public:
  explicit ImportProgressDisplay(std::FILE* out);
  ~ImportProgressDisplay() { finish(); }
  ImportProgressDisplay(const ImportProgressDisplay&) = delete;
  ImportProgressDisplay& operator=(const ImportProgressDisplay&) = delete;

  // Safe to call from the thread that runs the import.
  void update(const shell::ImportProgress& progress);
  // Ends the bar's line.
  void finish();

  shell::ProgressListener listener() {
    return [this](const shell::ImportProgress& progress) { update(progress); };
  }

 private:
  std::string describe(const shell::ImportProgress& progress, int percent) const;

  std::FILE* out_;
  bool terminal_;
  std::mutex mutex_;
  std::optional<shell::ImportProgress::Stage> stage_;
  int percent_ = -1;
  uint64_t shownMiB_ = 0;
  bool barOpen_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace veldrun::cli
