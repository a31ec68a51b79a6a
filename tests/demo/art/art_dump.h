// Writes PNG previews of the demo art for people to look at: set
// VELDRUN_ART_DUMP_DIR to a folder and run the dump test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "demo/art/art_preview.h"

namespace veldrun::demo::testing {

// The dump folder, created on first use; nothing when the variable is unset.
std::optional<std::filesystem::path> artDumpDir();
void writePreview(const std::filesystem::path& path, const RgbImage& image);

}  // namespace veldrun::demo::testing
