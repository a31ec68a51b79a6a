// The content type a resource scheme sends for a file, by its extension.
#pragma once

#include <string>
#include <string_view>

namespace veldrun::shell {

// By the text after the last "." of `path`, ignoring ASCII case: ini, txt and
// csf are UTF-8 text, png an image, json JSON, anything else bytes.
std::string_view mimeTypeForPath(std::string_view path);

}  // namespace veldrun::shell
