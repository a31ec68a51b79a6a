// The application version, set once in the top-level CMakeLists.txt.
#pragma once

#include <string_view>

namespace veldrun {

inline constexpr std::string_view kApplicationVersion = VELDRUN_VERSION_TEXT;
inline constexpr std::string_view kApplicationName = "Veldrun";

}  // namespace veldrun
