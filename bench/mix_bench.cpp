// Opening and reading a large MIX against touching the same bytes directly,
// and a VFS lookup across a full archive stack against one hash-map lookup.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_writer.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace {

using namespace veldrun;

constexpr int kMembers = 10000;
constexpr int kArchives = 30;
constexpr int kNamesPerArchive = 300;

struct LargeMix {
  std::shared_ptr<const ByteBuffer> bytes;
  std::vector<std::string> names;
  std::vector<std::pair<size_t, size_t>> ranges;  // absolute offset, length of each member
};

// Members of `averageSize` bytes on average (from half to one and a half times it).
LargeMix makeLargeMix(size_t averageSize) {
  LargeMix built;
  MixWriter writer;
  std::vector<uint8_t> content;
  for (int i = 0; i < kMembers; ++i) {
    // For an average of 2560 the sizes run from 1280 to 3839; member 1 gets 1280 + 7919 % 2560 =
    // 1519 bytes. The fill byte wraps around after 256 members.
    content.assign(averageSize / 2 + (static_cast<size_t>(i) * 7919) % averageSize, static_cast<uint8_t>(i));
    built.names.push_back(fmt::format("member{:05d}.shp", i));
    writer.add(built.names.back(), content);
  }
  built.bytes = std::make_shared<VectorBuffer>(writer.write());
  // The finished archive is parsed again to learn where each member ended up, which gives the
  // baseline the same bytes to copy without any lookup.
  MixFile parsed{DataStream(built.bytes)};
  for (const std::string& name : built.names) {
    const MixEntry* entry = parsed.findEntry(MixFile::hashFilename(name));
    // Entry offsets count from the start of the data area, so dataStart() is added to make them
    // absolute.
    built.ranges.emplace_back(parsed.dataStart() + entry->offset, entry->length);
  }
  return built;
}

// Archives are built once per size and kept. A std::map never moves its elements, so references
// returned earlier stay valid when another size is added.
const LargeMix& largeMix(size_t averageSize) {
  static std::map<size_t, LargeMix> built;
  auto it = built.find(averageSize);
  if (it == built.end()) it = built.emplace(averageSize, makeLargeMix(averageSize)).first;
  return it->second;
}

void MixOpenAndReadAll(benchmark::State& state) {
  const LargeMix& mix = largeMix(static_cast<size_t>(state.range(0)));
  // Twice the average is enough room, as the largest member stays below one and a half times it.
  std::vector<uint8_t> sink(2 * static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // The archive is opened inside the loop, so reading its index is part of the measured cost.
    MixFile archive{DataStream(mix.bytes)};
    for (const std::string& name : mix.names) {
      VirtualFile file = archive.openFile(name);
      std::span<const uint8_t> bytes = file.stream().readBytes(file.getSize());
      std::memcpy(sink.data(), bytes.data(), bytes.size());
      // Makes the compiler treat the sink as read; otherwise it could drop copies that the next
      // member overwrites.
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mix.bytes->size()));
}

void MixOpenAndReadAll_Baseline(benchmark::State& state) {
  const LargeMix& mix = largeMix(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> sink(2 * static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    for (const auto& [offset, length] : mix.ranges) {
      std::memcpy(sink.data(), mix.bytes->data() + offset, length);
      benchmark::ClobberMemory();
    }
  }
  // Counts the whole archive, index included, exactly as MixOpenAndReadAll does, so the two rates
  // are directly comparable.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mix.bytes->size()));
}

struct MountedStack {
  VirtualFileSystem vfs;
  std::vector<std::string> lookups;  // names spread over every archive, plus misses
  std::vector<std::string> allNames;
};

// The initializer runs once, on the first call. The object is never deleted, so it stays valid
// until the process ends.
MountedStack& mountedStack() {
  static MountedStack* stack = [] {
    auto* built = new MountedStack;
    for (int a = 0; a < kArchives; ++a) {
      MixWriter writer;
      for (int n = 0; n < kNamesPerArchive; ++n) {
        std::string name = fmt::format("a{:02d}f{:03d}.shp", a, n);
        writer.add(name, "x");
        built->allNames.push_back(name);
        // Every tenth name is looked up: 30 from each of 30 archives make 900 hits, and the 100
        // misses below bring the list to 1,000.
        if (n % 10 == 0) built->lookups.push_back(name);
      }
      built->vfs.addArchive(std::make_shared<MixFile>(DataStream(writer.write())),
                            fmt::format("expand{:02d}.mix", a),
                            ArchiveDescriptorFields::ofLayer(ResourceLayer::ModPatch));
    }
    for (int miss = 0; miss < 100; ++miss) built->lookups.push_back(fmt::format("missing{:03d}.shp", miss));
    return built;
  }();
  return *stack;
}

void VfsLookupAcrossArchives(benchmark::State& state) {
  MountedStack& stack = mountedStack();
  for (auto _ : state) {
    for (const std::string& name : stack.lookups) benchmark::DoNotOptimize(stack.vfs.fileExists(name));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.lookups.size()));
}

void VfsLookupAcrossArchives_Baseline(benchmark::State& state) {
  MountedStack& stack = mountedStack();
  // The map holds all 9,000 names and is filled before timing starts, so only the finds are
  // measured.
  std::unordered_map<std::string, int> plain;
  for (const std::string& name : stack.allNames) plain.emplace(name, 1);
  for (auto _ : state) {
    for (const std::string& name : stack.lookups) benchmark::DoNotOptimize(plain.find(name) != plain.end());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * stack.lookups.size()));
}

}  // namespace

// Small members (2.5 KiB, cameos and tiles) and a typical mix (8 KiB).
BENCHMARK(MixOpenAndReadAll)->Arg(2560)->Arg(8192);
// The sizes must equal those of MixOpenAndReadAll, or the pairs would compare different archives.
BENCHMARK(MixOpenAndReadAll_Baseline)->Arg(2560)->Arg(8192);
BENCHMARK(VfsLookupAcrossArchives);
BENCHMARK(VfsLookupAcrossArchives_Baseline);
