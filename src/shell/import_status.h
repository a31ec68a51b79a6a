// What is imported: the committed game import (from its manifest) and the
// mod imports that exist now. Only reads; nothing is changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/app_data.h"

namespace veldrun::shell {

struct GameImportStatus {
  std::string generation;
  uint64_t fileCount = 0;
  uint64_t totalBytes = 0;
};

struct ModImportStatus {
  std::string token;
  uint64_t fileCount = 0;
  uint64_t totalBytes = 0;
};

struct ImportStatus {
  std::optional<GameImportStatus> gameResources;  // nullopt: nothing committed, or no readable manifest
  std::vector<ModImportStatus> modImports;        // committed imports, by token
};

// Throws ShellError when the folders cannot be resolved or read.
ImportStatus readImportStatus(const AppData& appData);

}  // namespace veldrun::shell
