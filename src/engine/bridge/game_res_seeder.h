// Seeding: copying the shell's imported game files (served by `gameres`)
// into engine storage once per import generation. A second run over the same
// import writes nothing; files the previous import had and this one lacks
// are deleted; a seed that wrote files restarts start-up once per session.
#pragma once

#include <cstdint>
#include <string>

#include "engine/bridge/bridge_host.h"
#include "engine/storage/real_file_system_dir.h"
#include "shell/scheme/scheme_types.h"

namespace veldrun::bridge {

inline constexpr const char* kGameResBase = "gameres://localhost";
inline constexpr const char* kGameResPreference = "_r_gameRes";
inline constexpr const char* kLocalGameResSource = "2";
inline constexpr const char* kSeedReloadedFlag = "shellSeedReloaded";

struct SeedResult {
  bool manifestFound = false;
  bool alreadySeeded = false;
  size_t files = 0;
  uint64_t bytes = 0;
  size_t written = 0;
  bool restartRequested = false;
};

// Throws Error with the texts of the failure (a manifest or file the scheme
// refuses, an unsafe path, a file whose byte count is not the manifest's).
SeedResult seedGameResources(const shell::SchemeHandler& gameRes, RealFileSystemDir& storage,
                             BridgeHost& host);

}  // namespace veldrun::bridge
