// Reading the audio INI files' values: words separated by white space or
// commas, and numbers among them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::audio {

// Non-empty words separated by white space or commas.
std::vector<std::string_view> iniWords(std::string_view text);
// Non-empty words separated by white space only.
std::vector<std::string_view> iniSpaceWords(std::string_view text);
// The finite numbers among the key's words; other words are warned about and skipped.
std::vector<double> iniNumbers(const IniSection& section, std::string_view key);

// The sections a list section ([SoundList], [Themes], [DialogList]) names, in
// its order; each named section the INI lacks is handed to `missing`.
std::vector<const IniSection*> listedSections(const IniFile& ini, const IniSection& list,
                                              const std::function<void(const std::string& name)>& missing);

}  // namespace veldrun::audio
