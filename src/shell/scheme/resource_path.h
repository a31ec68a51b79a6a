// Turning a scheme request path into checked segments: percent-decoding
// before splitting, empty segments dropped, and the segments that could
// escape a folder refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun::shell {

// Drops the query and every leading "/", then percent-decodes ("%" not
// followed by two hex digits stays as it is). nullopt when the bytes are not
// UTF-8.
std::optional<std::string> decodeResourcePath(std::string_view requestPath);

// Splits on "/", dropping empty segments.
std::vector<std::string> splitResourcePath(std::string_view decoded);

// A segment that may name a file below a root: not "." or "..", and without
// "\", ":" or NUL.
bool isSafeResourceSegment(std::string_view segment);

// A mod import token: non-empty ASCII letters, digits, "-" and "_".
bool isValidImportToken(std::string_view token);

}  // namespace veldrun::shell
