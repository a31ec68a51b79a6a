/*
 * Wraps text as a content file, copying its bytes unchanged with no terminator added.
 */
#include "demo/archives/content_file.h"

namespace veldrun::demo {

ContentFile textFile(std::string archive, std::string name, const std::string& text) {
  return {std::move(archive), std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}

}  // namespace veldrun::demo
