/*
 * Normalises game paths in a single pass and splits copy numbers off file names. The public
 * functions for paths and keys are thin wrappers around normalizeInto and differ in two choices:
 * whether letters are lower-cased, and whether a rejected path throws or yields an empty result.
 * parseCopySuffix and gamePathLeaf work on text that has already been normalised or split.
 */
#include "engine/data/vfs/game_path.h"

#include <fmt/format.h>

#include "common/text.h"

namespace veldrun {

namespace {

bool isDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

// Reports the reason without throwing, so presence tests can reject a path cheaply and only the
// throwing wrappers build a message.
enum class PathFailure { None, Absolute, Unsafe, Empty };

// One pass over the path: lookups normalise every name they are given.
PathFailure normalizeInto(std::string_view path, std::string& out, bool lowerCase) {
  // Drive letters are caught here, so "C:rules.ini" counts as absolute, while "ab:c" fails later
  // on its colon.
  if ((!path.empty() && (path[0] == '/' || path[0] == '\\')) || isDriveLetter(path))
    return PathFailure::Absolute;
  out.clear();
  size_t segmentStart = 0;  // in `out`
  bool inSegment = false;
  for (size_t i = 0; i <= path.size(); ++i) {
    // One separator is imagined past the end, so the last segment is closed and checked by the
    // same code as the others.
    char c = i < path.size() ? path[i] : '/';
    if (c == '/' || c == '\\') {
      if (!inSegment) continue;
      inSegment = false;
      std::string_view segment = std::string_view(out).substr(segmentStart);
      // A parent segment is refused, not resolved, even where "a/../b" would stay below the root.
      if (segment == "..") return PathFailure::Unsafe;
      // "." segments are dropped with the separator before them.
      if (segment == ".") out.resize(segmentStart == 0 ? 0 : segmentStart - 1);
      continue;
    }
    if (c == ':' || c == '\0') return PathFailure::Unsafe;
    if (!inSegment) {
      inSegment = true;
      // The separator is written when the next segment begins, so doubled and trailing slashes
      // leave no trace: "Data\\.\\Rules.INI" becomes "Data/Rules.INI".
      if (!out.empty()) out.push_back('/');
      segmentStart = out.size();
    }
    out.push_back(lowerCase ? text::asciiLower(c) : c);
  }
  return out.empty() ? PathFailure::Empty : PathFailure::None;
}

void throwIfFailed(PathFailure failure, std::string_view path) {
  switch (failure) {
    case PathFailure::None:
      return;
    case PathFailure::Absolute:
      throw GamePathError(fmt::format("Absolute game path is not allowed: \"{}\"", path));
    case PathFailure::Unsafe:
      throw GamePathError(fmt::format("Unsafe game path: \"{}\"", path));
    case PathFailure::Empty:
      throw GamePathError(fmt::format("Empty game path: \"{}\"", path));
  }
}

}  // namespace

std::string normalizeGamePath(std::string_view path) {
  std::string out;
  throwIfFailed(normalizeInto(path, out, false), path);
  return out;
}

std::optional<std::string> tryNormalizeGamePath(std::string_view path) {
  std::string out;
  if (normalizeInto(path, out, false) != PathFailure::None) return std::nullopt;
  return out;
}

std::string canonicalGameKey(std::string_view path) {
  std::string out;
  throwIfFailed(normalizeInto(path, out, true), path);
  return out;
}

bool canonicalGameKeyInto(std::string_view path, std::string& out) {
  // After false, the buffer may hold a partial key or its previous content and must not be used.
  return normalizeInto(path, out, true) == PathFailure::None;
}

std::optional<std::string> tryCanonicalGameKey(std::string_view path) {
  std::string out;
  if (!canonicalGameKeyInto(path, out)) return std::nullopt;
  return out;
}

std::string quotedName(std::string_view name) {
  return fmt::format("\"{}\"", name);
}

std::string_view gamePathLeaf(std::string_view normalizedPath) {
  // Only "/" separates here, so a path still holding backslashes comes back whole.
  size_t slash = normalizedPath.rfind('/');
  return slash == std::string_view::npos ? normalizedPath : normalizedPath.substr(slash + 1);
}

CopySuffix parseCopySuffix(std::string_view segment) {
  // name, one or more spaces, "(" N ")", optional extension.
  size_t open = segment.rfind(" (");
  while (open != std::string_view::npos) {
    size_t close = segment.find(')', open + 2);
    std::string_view digits =
        close == std::string_view::npos ? std::string_view{} : segment.substr(open + 2, close - open - 2);
    std::string_view rest = close == std::string_view::npos ? std::string_view{} : segment.substr(close + 1);
    bool restIsExtension = rest.empty() || (rest[0] == '.' && rest.find('.', 1) == std::string_view::npos &&
                                            rest.find(' ') == std::string_view::npos);
    // Nine digits at most keep the number within an int.
    bool allDigits = !digits.empty() && digits.size() <= 9 &&
                     digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (allDigits && restIsExtension) {
      int index = 0;
      for (char d : digits) index = index * 10 + (d - '0');
      // Steps back over extra spaces: "ra2  (12).mix" gives "ra2.mix" with index 12.
      size_t nameEnd = open;
      while (nameEnd > 0 && segment[nameEnd - 1] == ' ') --nameEnd;
      // Copy numbers start at 1 and a name must remain, so "ra2 (0).mix" is returned unchanged as
      // copy 0.
      if (index >= 1 && nameEnd > 0) {
        std::string canonical(segment.substr(0, nameEnd));
        canonical.append(rest);
        return {std::move(canonical), index};
      }
    }
    // At position 0 the subtraction below would wrap round and find the same place again without
    // end.
    if (open == 0) break;
    open = segment.rfind(" (", open - 1);
  }
  return {std::string(segment), 0};
}

}  // namespace veldrun
