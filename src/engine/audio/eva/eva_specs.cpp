/*
 * Builds the announcer's line table from an INI file in one pass. The voice tags are read first,
 * so they are there even when the line list is missing. Each listed section then becomes one
 * EvaLine, whose non-reserved keys are taken as voice tags.
 */
#include "engine/audio/eva/eva_specs.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/audio/specs/ini_words.h"
#include "engine/audio/specs/sound_specs.h"

namespace veldrun::audio {

namespace {

// Keys of a line's section that describe the line itself; any other key with text names a voice.
constexpr std::string_view kReservedKeys[] = {"Priority", "Type", "Text"};

bool isReserved(std::string_view key) {
  for (std::string_view reserved : kReservedKeys) {
    if (text::equalsIgnoreCase(reserved, key)) return true;
  }
  return false;
}

}  // namespace

EvaSpecs::EvaSpecs(const IniFile& evaIni) {
  if (const IniSection* types = evaIni.getSection("EVATypes")) {
    for (const auto& [key, value] : types->entries()) {
      if (const auto* tag = std::get_if<std::string>(&value); tag && !text::trim(*tag).empty())
        voiceTags_.emplace_back(text::trim(*tag));
    }
  }
  const IniSection* list = evaIni.getSection("DialogList");
  if (!list) {
    log::warn("Eva", "Missing [DialogList] section. The announcer will be silent.");
    return;
  }
  const auto missing = [](const std::string& name) {
    log::warn("Eva", "Missing announcer section [{}]", name);
  };
  for (const IniSection* section : listedSections(evaIni, *list, missing)) {
    const std::string& name = section->name();
    EvaLine line;
    line.name = name;
    // A missing or unknown priority falls back to Normal.
    line.priority = soundPriorityNamed(section->getString("Priority")).value_or(SoundPriority::Normal);
    line.interrupts = text::equalsIgnoreCase(text::trim(section->getString("Type")), "Interrupt");
    line.text = section->getString("Text");
    for (const auto& [key, value] : section->entries()) {
      const auto* wav = std::get_if<std::string>(&value);
      if (isReserved(key) || !wav || text::trim(*wav).empty()) continue;
      std::string file(text::trim(*wav));
      // Both "ceva001" and "ceva001.WAV" are accepted; only the first gets the extension added.
      if (!text::endsWithIgnoreCase(file, ".wav")) file += ".wav";
      line.voices.insertOrAssign(key, std::move(file));
    }
    // A name listed twice keeps the section read last.
    lines_.insertOrAssign(name, std::move(line));
  }
}

}  // namespace veldrun::audio
