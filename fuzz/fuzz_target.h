// A fuzz target: one reader of untrusted bytes, and the seed inputs that
// start its corpus. Each file under fuzz/targets/ defines one with
// VELDRUN_FUZZ_TARGET; the libFuzzer programs run one target each, and the
// regression test runs every target over its seeds and its saved finds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun::fuzz {

using Bytes = std::vector<uint8_t>;

struct FuzzTarget {
  std::string name;
  // Reads the bytes as the program would; may throw the reader's own errors.
  void (*read)(std::span<const uint8_t> bytes);
  // Valid files made by the format writers.
  std::vector<Bytes> (*seeds)();
  // File extensions (lower case, with the dot) of real files that seed it too.
  std::vector<std::string> corpusExtensions;
};

// Registers a target at start-up; returns true so it can initialise a static.
bool registerTarget(FuzzTarget target);
const std::vector<FuzzTarget>& registeredTargets();
const FuzzTarget* findTarget(std::string_view name);

// Runs the target over one input the way the fuzzer does: errors of the
// engine's own kinds are the reader refusing the input and are ignored;
// anything else escapes.
void runOne(const FuzzTarget& target, std::span<const uint8_t> bytes);

Bytes bytesOf(std::string_view text);

}  // namespace veldrun::fuzz

#define VELDRUN_FUZZ_TARGET(NAME, READ, SEEDS, ...)                         \
  namespace {                                                               \
  [[maybe_unused]] const bool registered_##NAME =                           \
      ::veldrun::fuzz::registerTarget({#NAME, READ, SEEDS, {__VA_ARGS__}}); \
  }
