// The catalogue of mods that can be downloaded: "mods.ini", shipped inside
// the program (res/mods.ini) or given as a file. Its [General] section lists
// the names of the sections that describe one mod each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/mods/catalogue/mod_meta.h"

namespace veldrun::mods {

// The entries in the order [General] lists them. A listed name without a
// section, or a section that is not a valid entry, is skipped with a
// warning. Throws ModMetaError when [General] is missing.
std::vector<ModMeta> readModCatalogue(std::string_view iniText);

// The catalogue shipped in the program.
std::string shippedModCatalogue();

}  // namespace veldrun::mods
