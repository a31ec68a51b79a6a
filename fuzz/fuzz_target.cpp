#include "fuzz/fuzz_target.h"

#include "common/error.h"

namespace veldrun::fuzz {

namespace {

std::vector<FuzzTarget>& targets() {
  static std::vector<FuzzTarget> all;
  return all;
}

}  // namespace

bool registerTarget(FuzzTarget target) {
  targets().push_back(std::move(target));
  return true;
}

const std::vector<FuzzTarget>& registeredTargets() {
  return targets();
}

const FuzzTarget* findTarget(std::string_view name) {
  for (const FuzzTarget& target : targets()) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

void runOne(const FuzzTarget& target, std::span<const uint8_t> bytes) {
  try {
    target.read(bytes);
  } catch (const Error&) {
    // The reader refused the input with its own error: what it should do.
  }
}

Bytes bytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace veldrun::fuzz
