// Damages a committed game import the way a lost file would: the file is
// gone from the import and from its manifest, so the next seeding removes
// it from engine storage too.
#pragma once

#include <string>

#include "shell/app_data.h"

namespace veldrun::testing {

void loseImportedFile(const shell::AppData& appData, const std::string& path);

}  // namespace veldrun::testing
