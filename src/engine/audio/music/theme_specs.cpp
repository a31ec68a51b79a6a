/*
 * Turns a parsed INI into theme records, kept in a map that ignores case in names. The constructor
 * does all the reading; afterwards the queries hand out pointers into that map, so they stay
 * usable only while this object lives and its map is unchanged.
 */
#include "engine/audio/music/theme_specs.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/audio/specs/ini_words.h"

namespace veldrun::audio {

std::string ThemeSpec::fileName() const {
  // A sound of " Intro " gives "intro.mp3".
  return text::toLowerAscii(text::trim(sound)) + ".mp3";
}

ThemeSpecs::ThemeSpecs(const IniFile& themeIni) {
  const IniSection* list = themeIni.getSection("Themes");
  if (!list) {
    log::warn("Music", "[Themes] section missing. Music will not be played.");
    // Leaves the map empty, so lookups find nothing and both lists come back empty.
    return;
  }
  const auto missing = [](const std::string& name) {
    log::warn("Music", "Music section [{}] not found. Skipping.", name);
  };
  for (const IniSection* section : listedSections(themeIni, *list, missing)) {
    // Names that differ only in case share one entry, and the later one replaces the earlier. A
    // theme without the two flags counts as normal and does not repeat.
    themes_.insertOrAssign(section->name(),
                           ThemeSpec{section->name(), section->getString("Name"), section->getString("Sound"),
                                     section->getBool("Normal", true), section->getBool("Repeat", false)});
  }
}

std::vector<const ThemeSpec*> ThemeSpecs::all() const {
  std::vector<const ThemeSpec*> themes;
  // Bound by reference so that the address taken is the stored theme's, not a temporary copy's.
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
