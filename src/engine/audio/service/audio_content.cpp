#include "engine/audio/service/audio_content.h"

#include "common/log.h"
#include "engine/audio/specs/ini_words.h"
#include "engine/data/vfs/engine.h"

namespace veldrun::audio {

AudioContent audioContentOf(Engine& engine, const IniFile* rules) {
  AudioContent content;
  content.soundIni = engine.getEditionIni("sound.ini");
  content.evaIni = engine.getEditionIni("eva.ini");
  content.themeIni = engine.getEditionIni("theme.ini");
  content.files = &engine.vfs();
  content.musicFolder = engine.musicDirectory();
  if (rules) {
    if (const IniSection* section = rules->getSection("AudioVisual")) content.audioVisual = *section;
  }
  return content;
}

std::optional<std::string> soundOfKey(const IniSection& audioVisual, std::string_view key) {
  const std::string value = audioVisual.getString(key);
  const std::vector<std::string_view> names = iniWords(value);
  if (names.empty()) {
    log::warn("Sound", "No sound is defined for key {}", key);
    return std::nullopt;
  }
  return std::string(names.front());
}

}  // namespace veldrun::audio
