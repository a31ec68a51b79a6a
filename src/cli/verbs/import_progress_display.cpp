/*
 * Turns import progress into throttled output: each update works out a percentage, compares it
 * with what was last shown, and prints only when enough has changed. A terminal gets one line
 * redrawn in place, which finish must end before other text follows; other outputs get separate
 * lines. The mutex guards the remembered state, which moves on only when something is printed.
 */
#include "cli/verbs/import_progress_display.h"

#include <unistd.h>

#include <fmt/format.h>

namespace veldrun::cli {

namespace {

using Stage = shell::ImportProgress::Stage;

constexpr int kBarWidth = 30;
constexpr uint64_t kMiB = uint64_t{1} << 20;
// Without totals (archives) plain output gets a line per this many MiB.
constexpr uint64_t kPlainStepMiB = 16;

const char* stageName(Stage stage) {
  switch (stage) {
    case Stage::Scanning:
      return "Scanning";
    case Stage::Copying:
      return "Copying";
    case Stage::Committing:
      return "Committing";
  }
  return "";
}

// Bytes are preferred to files, and -1 means that neither total is known. 50 of 200 bytes give 25.
int percentOf(const shell::ImportProgress& progress) {
  if (progress.totalBytes > 0) return static_cast<int>(progress.doneBytes * 100 / progress.totalBytes);
  if (progress.totalFiles > 0) return static_cast<int>(progress.doneFiles * 100 / progress.totalFiles);
  return -1;
}

}  // namespace

ImportProgressDisplay::ImportProgressDisplay(std::FILE* out)
    : out_(out), terminal_(::isatty(::fileno(out)) == 1) {}

std::string ImportProgressDisplay::describe(const shell::ImportProgress& progress, int percent) const {
  std::string text = stageName(progress.stage);
  if (percent >= 0) {
    text += fmt::format(" {:3}%", percent);
    if (terminal_) {
      // At 50 percent, 15 of the 30 places are filled; the percentage must stay within 0 to 100.
      int filled = percent * kBarWidth / 100;
      text += " [" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "]";
    }
  }
  if (progress.totalFiles > 0) {
    text += fmt::format(" {}/{} files", progress.doneFiles, progress.totalFiles);
  } else {
    text += fmt::format(" {} files", progress.doneFiles);
  }
  if (progress.totalBytes > 0) {
    text += fmt::format(", {}/{} MiB", progress.doneBytes / kMiB, progress.totalBytes / kMiB);
  } else {
    text += fmt::format(", {} MiB", progress.doneBytes / kMiB);
  }
  return text;
}

void ImportProgressDisplay::update(const shell::ImportProgress& progress) {
  std::lock_guard lock(mutex_);
  // The stage starts out empty, so the first update is always printed.
  const bool newStage = stage_ != progress.stage;
  const int percent = percentOf(progress);
  const uint64_t mib = progress.doneBytes / kMiB;
  if (terminal_) {
    auto now = std::chrono::steady_clock::now();
    bool due = newStage || percent != percent_ || now - lastDraw_ > std::chrono::milliseconds(100);
    if (!due) return;
    // Returns to the start of the line and erases it, so a shorter text leaves no remains.
    std::fprintf(out_, "\r\033[K%s", describe(progress, percent).c_str());
    barOpen_ = true;
    lastDraw_ = now;
  } else {
    // Without a percentage, going from 15 to 16 MiB prints a line, but 17 to 31 does not.
    bool due =
        newStage || (percent >= 0 ? percent != percent_ : mib / kPlainStepMiB != shownMiB_ / kPlainStepMiB);
    if (!due) return;
    std::fprintf(out_, "%s\n", describe(progress, percent).c_str());
  }
  std::fflush(out_);
  stage_ = progress.stage;
  percent_ = percent;
  shownMiB_ = mib;
}

void ImportProgressDisplay::finish() {
  std::lock_guard lock(mutex_);
  if (barOpen_) std::fputc('\n', out_);
  // Keeps the destructor from adding a second newline after an explicit finish.
  barOpen_ = false;
  std::fflush(out_);
}

}  // namespace veldrun::cli
