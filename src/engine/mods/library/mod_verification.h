// Checking an installed mod against the record the installer kept: the
// folder is complete (no import marker), its metadata reads, and every file
// it recorded is there with its size and SHA-256, nothing else beside.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace veldrun::mods {

struct ModVerification {
  std::string folder;
  size_t filesChecked = 0;
  uint64_t bytesChecked = 0;
  std::vector<std::string> problems;  // empty when the mod is whole

  bool ok() const { return problems.empty(); }
};

// Throws Error when the mod is not installed (no folder of that id).
ModVerification verifyInstalledMod(const std::filesystem::path& storageRoot, std::string_view id);

}  // namespace veldrun::mods
