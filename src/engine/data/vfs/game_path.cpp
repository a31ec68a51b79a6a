#include "engine/data/vfs/game_path.h"

#include "common/text.h"

namespace veldrun {

namespace {

bool isDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

bool isUnsafeSegment(std::string_view segment) {
  return segment == ".." || segment.find('\0') != std::string_view::npos ||
         segment.find(':') != std::string_view::npos;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Normalises into `out`; returns the error text, or an empty one on success.
std::string normalizeInto(std::string_view path, std::string& out) {
  if ((!path.empty() && (path[0] == '/' || path[0] == '\\')) || isDriveLetter(path)) {
    return "Absolute game path is not allowed: " + quoted(path);
  }
  out.clear();
  out.reserve(path.size());
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && path[end] != '/' && path[end] != '\\') ++end;
    std::string_view segment = path.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      if (isUnsafeSegment(segment)) return "Unsafe game path: " + quoted(path);
      if (!out.empty()) out.push_back('/');
      out.append(segment);
    }
    start = end + 1;
  }
  if (out.empty()) return "Empty game path: " + quoted(path);
  return {};
}

}  // namespace

std::string normalizeGamePath(std::string_view path) {
  std::string out;
  std::string failure = normalizeInto(path, out);
  if (!failure.empty()) throw GamePathError(failure);
  return out;
}

std::optional<std::string> tryNormalizeGamePath(std::string_view path) {
  std::string out;
  if (!normalizeInto(path, out).empty()) return std::nullopt;
  return out;
}

std::string canonicalGameKey(std::string_view path) {
  return text::toLowerAscii(normalizeGamePath(path));
}

std::optional<std::string> tryCanonicalGameKey(std::string_view path) {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  if (normalized) {
    for (char& c : *normalized) c = text::asciiLower(c);
  }
  return normalized;
}

std::string_view gamePathLeaf(std::string_view normalizedPath) {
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
    bool allDigits = !digits.empty() && digits.size() <= 9 &&
                     digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (allDigits && restIsExtension) {
      int index = 0;
      for (char d : digits) index = index * 10 + (d - '0');
      size_t nameEnd = open;
      while (nameEnd > 0 && segment[nameEnd - 1] == ' ') --nameEnd;
      if (index >= 1 && nameEnd > 0) {
        return {std::string(segment.substr(0, nameEnd)) + std::string(rest), index};
      }
    }
    if (open == 0) break;
    open = segment.rfind(" (", open - 1);
  }
  return {std::string(segment), 0};
}

}  // namespace veldrun
