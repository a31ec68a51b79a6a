/*
 * Turns a plain path into a percent-encoded request path and hands it to a scheme handler as an
 * in-process GET, returning the handler's response unchanged.
 */
#include "engine/bridge/scheme_fetch.h"

#include "common/text.h"

namespace veldrun::bridge {

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string percentEncodeSegment(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(segment.size());
  for (char c : segment) {
    // Goes through unsigned char because a negative char would index outside kHex; byte 0xE9
    // splits into 14 and 9 and becomes "%E9".
    auto byte = static_cast<unsigned char>(c);
    if (isUnreserved(byte)) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[byte >> 4]);
      encoded.push_back(kHex[byte & 0xF]);
    }
  }
  return encoded;
}

}  // namespace

std::string encodeResourcePath(std::string_view path) {
  std::string encoded;
  for (std::string_view segment : text::split(path, '/')) {
    // Leading, doubled and trailing slashes vanish here, so "/a//b c/" becomes "/a/b%20c".
    if (segment.empty()) continue;
    encoded.push_back('/');
    encoded += percentEncodeSegment(segment);
  }
  return encoded.empty() ? "/" : encoded;
}

shell::SchemeResponse fetchFromScheme(const shell::SchemeHandler& scheme, std::string_view path) {
  return scheme.handle({"GET", encodeResourcePath(path)});
}

}  // namespace veldrun::bridge
