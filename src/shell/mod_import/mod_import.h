// The commands `import_mod_source` and `delete_mod_import`: mod content from
// one folder or from ZIP archives is copied into a private folder named by a
// token for this run of the program, and served back through `modres`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/app_data.h"
#include "shell/import_progress.h"

namespace veldrun::shell {

struct ModImportFile {
  std::string path;  // "/" separators
  uint64_t size = 0;
};

struct ModImportResult {
  std::string token;
  std::string sourceName;
  std::vector<ModImportFile> files;  // sorted by ASCII-lower-cased path
};

// `sourceKind` is "directory" (exactly one folder) or "archives" (ZIP files,
// later ones overriding earlier ones). Throws ShellError with the failure text.
ModImportResult importModSource(const AppData& appData, const std::vector<std::string>& sourcePaths,
                                const std::string& sourceKind, const ProgressListener& progress = {});

// Removes the import named `token`; a missing one is no error. Throws
// ShellError("Invalid mod import token") or the clean-up failure.
void deleteModImport(const AppData& appData, const std::string& token);

// Start-up clean-up: mod imports never outlive a run, so every folder and file
// left in the mod-import root is removed (links and other entries are left
// alone); the root is created when missing. Throws ShellError.
void clearModImports(const AppData& appData);

}  // namespace veldrun::shell
