// The music themes of the theme INI (theme.ini or its edition variant): per
// theme its title label, the MP3's base name, whether it belongs to the
// in-game playlist and whether it repeats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::audio {

struct ThemeSpec {
  std::string name;   // the section
  std::string title;  // `Name`, a string label
  std::string sound;  // `Sound`: the music folder holds sound (lower-cased) + ".mp3"
  bool normal = true;
  bool repeat = false;

  std::string fileName() const;
};

class ThemeSpecs {
 public:
  ThemeSpecs() = default;
  // "[Themes] section missing. Music will not be played." without the list;
  // a listed section that is missing is skipped with a warning.
  explicit ThemeSpecs(const IniFile& themeIni);

  const ThemeSpec* find(std::string_view name) const { return themes_.find(name); }
  // In list order.
  std::vector<const ThemeSpec*> all() const;
  std::vector<const ThemeSpec*> normal() const;

 private:
  CaseInsensitiveMap<ThemeSpec> themes_;
};

}  // namespace veldrun::audio
