#include "engine/audio/music/theme_specs.h"

#include "common/log.h"
#include "common/text.h"

namespace veldrun::audio {

std::string ThemeSpec::fileName() const {
  return text::toLowerAscii(text::trim(sound)) + ".mp3";
}

ThemeSpecs::ThemeSpecs(const IniFile& themeIni) {
  const IniSection* list = themeIni.getSection("Themes");
  if (!list) {
    log::warn("Music", "[Themes] section missing. Music will not be played.");
    return;
  }
  for (const auto& [key, value] : list->entries()) {
    const auto* listed = std::get_if<std::string>(&value);
    const std::string name(listed ? text::trim(*listed) : std::string_view());
    if (name.empty()) continue;
    const IniSection* section = themeIni.getSection(name);
    if (!section) {
      log::warn("Music", "Music section [{}] not found. Skipping.", name);
      continue;
    }
    themes_.insertOrAssign(name, ThemeSpec{name, section->getString("Name"), section->getString("Sound"),
                                           section->getBool("Normal", true), section->getBool("Repeat", false)});
  }
}

std::vector<const ThemeSpec*> ThemeSpecs::all() const {
  std::vector<const ThemeSpec*> themes;
  for (const auto& [name, theme] : themes_) themes.push_back(&theme);
  return themes;
}

std::vector<const ThemeSpec*> ThemeSpecs::normal() const {
  std::vector<const ThemeSpec*> themes;
  for (const auto& [name, theme] : themes_) {
    if (theme.normal) themes.push_back(&theme);
  }
  return themes;
}

}  // namespace veldrun::audio
