// The announcer's lines (eva.ini or its edition variant): per line its
// priority, whether it waits its turn or cuts in, the text shown with it and
// one WAV per announcer voice ("Allied", "Russian", ...).
#pragma once

#include <string>
#include <string_view>

#include "common/ordered_map.h"
#include "engine/audio/specs/sound_spec.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::audio {

struct EvaLine {
  std::string name;
  SoundPriority priority = SoundPriority::Normal;
  bool interrupts = false;                 // Type=Interrupt: cuts the current line off
  std::string text;                        // a string label
  CaseInsensitiveMap<std::string> voices;  // voice tag -> WAV name (".wav" included)
};

class EvaSpecs {
 public:
  EvaSpecs() = default;
  // [DialogList] names the lines; a missing list or section is warned about.
  explicit EvaSpecs(const IniFile& evaIni);

  const EvaLine* find(std::string_view name) const { return lines_.find(name); }
  size_t size() const { return lines_.size(); }
  // The voice tags of [EVATypes] in order.
  const std::vector<std::string>& voiceTags() const { return voiceTags_; }

 private:
  CaseInsensitiveMap<EvaLine> lines_;
  std::vector<std::string> voiceTags_;
};

}  // namespace veldrun::audio
