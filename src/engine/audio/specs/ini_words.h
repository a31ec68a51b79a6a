// Reading the audio INI files' values: words separated by white space or
// commas, and numbers among them.
#pragma once

#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::audio {

// Non-empty words separated by white space or commas.
std::vector<std::string_view> iniWords(std::string_view text);
// Non-empty words separated by white space only.
std::vector<std::string_view> iniSpaceWords(std::string_view text);
// The finite numbers among the key's words; other words are warned about and skipped.
std::vector<double> iniNumbers(const IniSection& section, std::string_view key);

}  // namespace veldrun::audio
