// Archive files of the local file system as a ContentSource of kind
// "archives" (each listed file is one archive, listed by its file name), the
// input of extractArchiveSource.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/content_source.h"

namespace veldrun::mods {

// `names` gives each archive's listed name (default: its file name); the
// name's extension picks the archive's format. Throws ContentRefusedError
// when a file cannot be opened.
ContentSource archiveFilesSource(const std::vector<std::filesystem::path>& archives,
                                 const std::vector<std::string>& names = {});

}  // namespace veldrun::mods
