// The per-user folders of the desktop: where the application keeps its data
// (XDG base directories).
#pragma once

#include <string>

namespace veldrun::platform {

// The name of the application's folders ("veldrun").
inline constexpr const char* kApplicationFolderName = "veldrun";

// $XDG_DATA_HOME/veldrun, else $HOME/.local/share/veldrun. Read afresh on
// every call. Throws std::runtime_error saying why when neither is usable.
std::string defaultApplicationDataFolder();

}  // namespace veldrun::platform
