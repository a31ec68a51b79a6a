// Reading files through the shell's resource schemes in-process. Every path
// segment is percent-encoded, so names holding "#", "?", "%" or spaces reach
// the handler as the names they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/scheme/scheme_types.h"

namespace veldrun::bridge {

// "/" followed by the segments of `path` joined by "/", each with everything
// but letters, digits and "-._~" as %XX.
std::string encodeResourcePath(std::string_view path);

// GET of the encoded `path` (segments joined by "/").
shell::SchemeResponse fetchFromScheme(const shell::SchemeHandler& scheme, std::string_view path);

}  // namespace veldrun::bridge
