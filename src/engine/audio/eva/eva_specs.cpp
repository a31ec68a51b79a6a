#include "engine/audio/eva/eva_specs.h"

#include "common/log.h"
#include "common/text.h"

namespace veldrun::audio {

namespace {

constexpr std::string_view kReservedKeys[] = {"Priority", "Type", "Text"};

bool isReserved(std::string_view key) {
  for (std::string_view reserved : kReservedKeys) {
    if (text::equalsIgnoreCase(reserved, key)) return true;
  }
  return false;
}

std::vector<std::string> listedNames(const IniSection& list) {
  std::vector<std::string> names;
  for (const auto& [key, value] : list.entries()) {
    if (const auto* name = std::get_if<std::string>(&value); name && !text::trim(*name).empty())
      names.emplace_back(text::trim(*name));
  }
  return names;
}

SoundPriority priorityOf(std::string_view text) {
  static constexpr std::pair<std::string_view, SoundPriority> kNames[] = {
      {"Lowest", SoundPriority::Lowest}, {"Low", SoundPriority::Low},           {"Normal", SoundPriority::Normal},
      {"High", SoundPriority::High},     {"Critical", SoundPriority::Critical},
  };
  for (const auto& [name, priority] : kNames) {
    if (text::equalsIgnoreCase(name, text::trim(text))) return priority;
  }
  return SoundPriority::Normal;
}

}  // namespace

EvaSpecs::EvaSpecs(const IniFile& evaIni) {
  if (const IniSection* types = evaIni.getSection("EVATypes")) voiceTags_ = listedNames(*types);
  const IniSection* list = evaIni.getSection("DialogList");
  if (!list) {
    log::warn("Eva", "Missing [DialogList] section. The announcer will be silent.");
    return;
  }
  for (const std::string& name : listedNames(*list)) {
    const IniSection* section = evaIni.getSection(name);
    if (!section) {
      log::warn("Eva", "Missing announcer section [{}]", name);
      continue;
    }
    EvaLine line;
    line.name = name;
    line.priority = priorityOf(section->getString("Priority"));
    line.interrupts = text::equalsIgnoreCase(text::trim(section->getString("Type")), "Interrupt");
    line.text = section->getString("Text");
    for (const auto& [key, value] : section->entries()) {
      const auto* wav = std::get_if<std::string>(&value);
      if (isReserved(key) || !wav || text::trim(*wav).empty()) continue;
      std::string file(text::trim(*wav));
      if (!text::endsWithIgnoreCase(file, ".wav")) file += ".wav";
      line.voices.insertOrAssign(key, std::move(file));
    }
    lines_.insertOrAssign(name, std::move(line));
  }
}

}  // namespace veldrun::audio
