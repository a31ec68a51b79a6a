// SoundSpecs: every spec of the sound INI ([Defaults] and the sections listed
// in [SoundList]), looked up by name case-insensitively.
#pragma once

#include <string_view>

#include "common/ordered_map.h"
#include "engine/audio/specs/sound_spec.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::audio {

class SoundSpecs {
 public:
  SoundSpecs() = default;
  // Warns and holds nothing without [Defaults] or [SoundList]; a listed
  // section that is missing is skipped with a warning.
  explicit SoundSpecs(const IniFile& soundIni);

  const SoundSpec* find(std::string_view name) const { return specs_.find(name); }
  const CaseInsensitiveMap<SoundSpec>& all() const { return specs_; }
  size_t size() const { return specs_.size(); }

 private:
  CaseInsensitiveMap<SoundSpec> specs_;
};

// Lowest, Low, Normal, High, Critical (any case); nothing for another name.
std::optional<SoundPriority> soundPriorityNamed(std::string_view name);

// [Defaults]: the values a section leaves out, and the placement (Screen,
// Local or Global: the first the defaults name) added to a section naming none.
struct SoundDefaults {
  SoundSpec spec;
  uint32_t placement = 0;
};
SoundDefaults readSoundDefaults(const IniSection& section);
// One listed section on top of the defaults.
SoundSpec readSoundSpec(const IniSection& section, const SoundDefaults& defaults);

}  // namespace veldrun::audio
