// What the audio system plays from: the active content's sound, announcer
// and theme INIs, the virtual file system the WAV files are found in, the
// music folder, and the rules' [AudioVisual] sound keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/formats/ini/ini_file.h"

namespace veldrun {
class Engine;
class GameDirectory;
class VirtualFileSystem;
}  // namespace veldrun

namespace veldrun::audio {

struct AudioContent {
  IniFile soundIni;
  IniFile evaIni;
  IniFile themeIni;
  const VirtualFileSystem* files = nullptr;
  std::shared_ptr<const GameDirectory> musicFolder;  // null: no music
  IniSection audioVisual;                            // sound key -> spec name
};

// The content of the engine's mounted installation (edition variants merged);
// `rules` gives the [AudioVisual] section when present.
AudioContent audioContentOf(Engine& engine, const IniFile* rules);

// The spec a sound key names in [AudioVisual] (the first of a list);
// "No sound is defined for key" when there is none.
std::optional<std::string> soundOfKey(const IniSection& audioVisual, std::string_view key);

}  // namespace veldrun::audio
