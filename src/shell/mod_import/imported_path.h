// The rules every path of imported mod content passes (a file below the
// picked folder or a ZIP entry name): "/"-separated, relative, no ".."
// segments, no drive letters, at most 64 segments of at most 255 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun::shell {

// The path's segments, or nullopt when the name is to be skipped (empty, a
// folder entry ending in "/", or nothing left after dropping "." segments).
// Throws ShellError "Unsafe imported path: " + name or "Imported path is too
// deeply nested: " + name.
std::optional<std::vector<std::string>> importedPathSegments(std::string_view name);

}  // namespace veldrun::shell
