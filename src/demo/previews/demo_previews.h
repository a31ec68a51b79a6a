// Pictures of the demo content for people to look at: every kind of art as
// PNG sheets and galleries, every map drawn whole, and a few files of the
// game formats to try `veldrun inspect` and `convert` on.
#pragma once

#include <filesystem>

namespace veldrun::demo {

// Writes them into `folder` (created when missing). Throws Error when a file cannot be written.
void writeDemoPreviews(const std::filesystem::path& folder);

}  // namespace veldrun::demo
