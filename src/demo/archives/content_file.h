// One file of the demo content: its name as the game looks it up and the
// archive it is packed into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veldrun::demo {

struct ContentFile {
  std::string archive;  // e.g. "local.mix"; empty for a file loose in the folder
  std::string name;     // lower case, e.g. "rules.ini"
  std::vector<uint8_t> bytes;
};

using ContentFiles = std::vector<ContentFile>;

// `text`'s bytes as a file.
ContentFile textFile(std::string archive, std::string name, const std::string& text);

}  // namespace veldrun::demo
