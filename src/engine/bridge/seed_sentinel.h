// ".ra2-shell-seed-sentinel.json" at the root of engine storage: which
// import generation was copied there last, and its files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/game_res_manifest.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::bridge {

inline constexpr const char* kSeedSentinelName = ".ra2-shell-seed-sentinel.json";

struct SeedSentinel {
  std::string fingerprint;
  std::vector<SeedFile> files;  // normalised paths
};

// nullopt when absent, unreadable, of another version or without a text
// fingerprint. Entries without a text path or with a bad size are dropped,
// and so are paths that are unsafe once normalised.
std::optional<SeedSentinel> readSeedSentinel(const RealFileSystemDir& storage);
void writeSeedSentinel(RealFileSystemDir& storage, const std::string& fingerprint,
                       const std::vector<SeedFile>& files);

}  // namespace veldrun::bridge
