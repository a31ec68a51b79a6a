#include "engine/audio/specs/ini_words.h"

#include <cmath>

#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"

namespace veldrun::audio {

namespace {

std::vector<std::string_view> wordsOf(std::string_view text, bool commas) {
  std::vector<std::string_view> words;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool separator = i == text.size() || text::isAsciiSpace(text[i]) || (commas && text[i] == ',');
    if (!separator) continue;
    if (i > start) words.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

}  // namespace

std::vector<std::string_view> iniWords(std::string_view text) {
  return wordsOf(text, true);
}

std::vector<std::string_view> iniSpaceWords(std::string_view text) {
  return wordsOf(text, false);
}

std::vector<double> iniNumbers(const IniSection& section, std::string_view key) {
  std::vector<double> numbers;
  const std::string text = section.getString(key);
  for (std::string_view word : iniWords(text)) {
    const std::optional<double> number = num::parseNumber(word);
    if (number && std::isfinite(*number)) {
      numbers.push_back(*number);
    } else {
      log::warn("Sound", "Invalid number \"{}\" for {} in [{}]", word, key, section.name());
    }
  }
  return numbers;
}

std::vector<const IniSection*> listedSections(const IniFile& ini, const IniSection& list,
                                              const std::function<void(const std::string& name)>& missing) {
  std::vector<const IniSection*> sections;
  for (const auto& [key, value] : list.entries()) {
    const auto* listed = std::get_if<std::string>(&value);
    const std::string name(listed ? text::trim(*listed) : std::string_view());
    if (name.empty()) continue;
    if (const IniSection* section = ini.getSection(name)) {
      sections.push_back(section);
    } else {
      missing(name);
    }
  }
  return sections;
}

}  // namespace veldrun::audio
