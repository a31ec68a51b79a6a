// The libFuzzer side of one fuzz program: it holds exactly one target.
// With VELDRUN_FUZZ_WRITE_SEEDS=DIR set, it writes the target's seeds into
// DIR and exits instead of fuzzing.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/log.h"
#include "fuzz/fuzz_target.h"

namespace {

const veldrun::fuzz::FuzzTarget& theTarget() {
  const auto& targets = veldrun::fuzz::registeredTargets();
  if (targets.size() != 1) std::abort();
  return targets.front();
}

void writeSeeds(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  int number = 0;
  for (const veldrun::fuzz::Bytes& seed : theTarget().seeds()) {
    std::ofstream out(folder / ("seed-" + std::to_string(number++)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Readers warn about every damaged part; millions of inputs need no log.
  veldrun::Logger::instance().setSink([](const veldrun::LogRecord&) {});
  veldrun::Logger::instance().setThreshold(veldrun::LogLevel::Error);
  if (const char* folder = std::getenv("VELDRUN_FUZZ_WRITE_SEEDS")) {
    writeSeeds(folder);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  veldrun::fuzz::runOne(theTarget(), std::span<const uint8_t>(data, size));
  return 0;
}
