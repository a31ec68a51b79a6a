// The start-up mount sequence of an imported installation: required files,
// the optional retail checksum, loose files, extra archives, the engine's own
// resources, the edition's archives and what is nested in them.
#pragma once

#include <string>
#include <vector>

#include "engine/data/vfs/checksum_error.h"
#include "engine/data/vfs/engine.h"

namespace veldrun {

// The files of the engine's own resources layer, from the embedded res/ folder.
inline constexpr const char* kEngineResourceFiles[] = {
    "rulesbw.ini",  "artbw.ini",          "mpmodesbw.ini", "mpfreeforallmd.ini",
    "missions.pkt", "nodogengikills.ini", "ui.ini",        "settings.png",
    "info.png",     "creditsbw.txt",      "menulogo.png"};

struct GameResMountOptions {
  // The desktop shell's importer verifies sizes, so the retail checksum is skipped there.
  bool insideDesktopShell = true;
  bool modActive = false;
};

// The profile's required files missing from `paths` (compared by full path or
// leaf, case-insensitively), in the profile's order.
std::vector<std::string> missingRequiredFiles(const GameProfile& profile,
                                              const std::vector<std::string>& paths);
// Throws FileNotFoundError: Required Red Alert 2 archives are missing: a, b
void checkRequiredFiles(const GameProfile& profile, const std::vector<std::string>& paths);

// The retail CRC-32 of ra2.mix and multi.mix (skipped, with a log line, when
// the content supplies its own archives). Throws ChecksumError.
void checkRetailChecksums(const VirtualFileSystem& vfs, const GameResMountOptions& options);

// The embedded override files as the "engine-resources" archive.
void mountEngineResources(VirtualFileSystem& vfs);

// Runs the whole sequence on `engine`, whose real file system is set.
void mountGameResources(Engine& engine, const GameProfile& profile, const GameResMountOptions& options = {});

}  // namespace veldrun
