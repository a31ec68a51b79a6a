// Game paths: relative, "/"-separated, compared case-insensitively. Every
// name that reaches the virtual file system or the storage is normalised
// here, so no content path can leave its root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(GamePathError, Error, "");

// Backslashes become "/", empty and "." segments are dropped. Throws
// GamePathError for an absolute path, a ".." segment, a segment holding NUL
// or ":", or nothing left.
std::string normalizeGamePath(std::string_view path);
// The same, with nullopt instead of an error (presence tests treat a rejected
// path as absent).
std::optional<std::string> tryNormalizeGamePath(std::string_view path);

// The normalised path lower-cased: the key of every map of game paths.
std::string canonicalGameKey(std::string_view path);
std::optional<std::string> tryCanonicalGameKey(std::string_view path);
// Writes the key into `out` (reusing its storage); false when rejected.
bool canonicalGameKeyInto(std::string_view path, std::string& out);

// The name in double quotes, as messages about files show it.
std::string quotedName(std::string_view name);

// The last segment of a normalised path.
std::string_view gamePathLeaf(std::string_view normalizedPath);

// A segment such as "ra2 (1).mix" is copy 1 of "ra2.mix"; a segment without
// the suffix is copy 0 of itself.
struct CopySuffix {
  std::string canonicalSegment;
  int copyIndex = 0;
};
CopySuffix parseCopySuffix(std::string_view segment);

}  // namespace veldrun
