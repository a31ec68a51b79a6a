/*
 * Turns the raw path of a request into a list of names and judges which of them may be used below
 * a folder. A caller decodes first, then splits, then checks each segment, so an encoded "/" or
 * ".." is already in its plain form when the later steps see it. All of it works on text alone and
 * never touches the file system.
 */
#include "shell/scheme/resource_path.h"

#include <algorithm>

#include "common/text.h"

namespace veldrun::shell {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::optional<std::string> decodeResourcePath(std::string_view requestPath) {
  // The query is cut before decoding, so an encoded "%3F" stays part of the name.
  requestPath = requestPath.substr(0, requestPath.find('?'));
  // A path that is empty or only slashes gives npos here, which min turns into removing
  // everything.
  requestPath.remove_prefix(std::min(requestPath.find_first_not_of('/'), requestPath.size()));
  std::string decoded;
  decoded.reserve(requestPath.size());
  for (size_t i = 0; i < requestPath.size(); ++i) {
    // Both digits must lie inside the path: "%41" gives 4 * 16 + 1 = 65, "A", while a trailing
    // "%4" is copied as it stands.
    if (requestPath[i] == '%' && i + 2 < requestPath.size()) {
      int high = hexValue(requestPath[i + 1]);
      int low = hexValue(requestPath[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(requestPath[i]);
  }
  if (!text::isValidUtf8(decoded)) return std::nullopt;
  return decoded;
}

std::vector<std::string> splitResourcePath(std::string_view decoded) {
  std::vector<std::string> segments;
  for (std::string_view part : text::split(decoded, '/')) {
    if (!part.empty()) segments.emplace_back(part);
  }
  return segments;
}

bool isSafeResourceSegment(std::string_view segment) {
  if (segment == "." || segment == "..") return false;
  // The explicit length 3 keeps the NUL in the set; without it the literal would end there.
  return segment.find_first_of(std::string_view("\\:\0", 3)) == std::string_view::npos;
}

bool isValidImportToken(std::string_view token) {
  return !token.empty() && std::all_of(token.begin(), token.end(),
                                       [](char c) { return isAsciiAlphanumeric(c) || c == '-' || c == '_'; });
}

}  // namespace veldrun::shell
