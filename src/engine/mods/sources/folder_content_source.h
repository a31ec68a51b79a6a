// A picked mod folder as a ContentSource, read where it is: listed by the
// shell's mod-folder rules (imported path rules, limits, no links, unique
// ignoring case) and read file by file without following a link.
#pragma once

#include <string>

#include "engine/storage/content_source.h"

namespace veldrun::mods {

// Throws ContentRefusedError with the shell's failure text.
ContentSource folderContentSource(const std::string& folder);

}  // namespace veldrun::mods
