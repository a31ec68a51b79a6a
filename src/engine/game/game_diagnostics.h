// What the simulation noticed without stopping: warnings (a repeatable one
// logged once per kind) and the counts of actions applied and rejected.
// Counts are results of a run, not state: they never enter the sync hash.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace veldrun::game {

class GameDiagnostics {
 public:
  // Logs "[Game] text" the first time a kind is reported.
  void warnOnce(std::string_view kind, std::string_view text);
  void warn(std::string_view text);

  uint64_t actionsApplied = 0;
  uint64_t actionsRejected = 0;

 private:
  std::set<std::string, std::less<>> warnedKinds_;
};

}  // namespace veldrun::game
