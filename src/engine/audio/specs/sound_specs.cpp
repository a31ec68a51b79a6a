#include "engine/audio/specs/sound_specs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/audio/specs/ini_words.h"

namespace veldrun::audio {

namespace {

constexpr double kFallbackRange = 10;

constexpr std::array<std::pair<std::string_view, uint32_t>, 7> kTypeNames = {{
    {"Global", kSoundGlobal},
    {"Normal", kSoundNormal},
    {"Screen", kSoundScreen},
    {"Local", kSoundLocal},
    {"Player", kSoundPlayer},
    {"Unshroud", kSoundUnshroud},
    {"Shroud", kSoundShroud},
}};

constexpr std::array<std::pair<std::string_view, uint32_t>, 8> kControlNames = {{
    {"All", kControlAll},
    {"Loop", kControlLoop},
    {"Random", kControlRandom},
    {"Predelay", kControlPredelay},
    {"Interrupt", kControlInterrupt},
    {"Attack", kControlAttack},
    {"Decay", kControlDecay},
    {"Ambient", kControlAmbient},
}};

constexpr std::array<std::pair<std::string_view, SoundPriority>, 5> kPriorityNames = {{
    {"Lowest", SoundPriority::Lowest},
    {"Low", SoundPriority::Low},
    {"Normal", SoundPriority::Normal},
    {"High", SoundPriority::High},
    {"Critical", SoundPriority::Critical},
}};

template <size_t N>
uint32_t readFlags(const IniSection& section, std::string_view key,
                   const std::array<std::pair<std::string_view, uint32_t>, N>& names) {
  uint32_t flags = 0;
  const std::string value = section.getString(key);
  for (std::string_view word : iniWords(value)) {
    auto known = std::find_if(names.begin(), names.end(),
                              [&](const auto& entry) { return text::equalsIgnoreCase(entry.first, word); });
    if (known != names.end()) {
      flags |= known->second;
    } else {
      log::warn("Sound", "Unknown {} \"{}\" in sound [{}]", key, word, section.name());
    }
  }
  return flags;
}

std::optional<SoundPriority> readPriority(const IniSection& section) {
  const std::string text(text::trim(section.getString("Priority")));
  if (text.empty()) return std::nullopt;
  const std::optional<SoundPriority> priority = soundPriorityNamed(text);
  if (!priority) log::warn("Sound", "Unknown Priority \"{}\" in sound [{}]", text, section.name());
  return priority;
}

// "min max" (or one number for both), in order.
std::optional<PercentRange> readRange(const IniSection& section, std::string_view key) {
  const std::vector<double> values = iniNumbers(section, key);
  if (values.empty()) return std::nullopt;
  const double second = values.size() > 1 ? values[1] : values[0];
  return PercentRange{std::min(values[0], second), std::max(values[0], second)};
}

std::optional<double> readNumber(const IniSection& section, std::string_view key) {
  const std::vector<double> values = iniNumbers(section, key);
  return values.empty() ? std::nullopt : std::optional(values[0]);
}

double percent(double value) {
  return std::clamp(value, 0.0, 100.0);
}

// Positive ranges and the two special ones (unlimited, silent) stand; other
// negative ranges are not usable.
bool usableRange(double range) {
  return range == SoundSpec::kUnlimitedRange || range >= 0;
}

// The WAV names of a `Sounds` value: each line split on white space, a leading
// "$" dropped, everything from a `Control` assignment on ignored, ".wav" added.
std::vector<std::string> readSounds(const IniSection& section) {
  std::vector<std::string> lines;
  if (const IniValue* value = section.get("Sounds")) {
    if (const auto* list = std::get_if<IniList>(value)) {
      lines = *list;
    } else {
      lines.push_back(std::get<std::string>(*value));
    }
  }
  std::vector<std::string> sounds;
  for (const std::string& line : lines) {
    const std::vector<std::string_view> tokens = iniSpaceWords(line);
    for (size_t i = 0; i < tokens.size(); ++i) {
      std::string_view token = tokens[i];
      if (text::startsWithIgnoreCase(token, "Control=")) break;
      if (text::equalsIgnoreCase(token, "Control") && i + 1 < tokens.size() && tokens[i + 1].starts_with("="))
        break;
      if (token.starts_with('$')) token.remove_prefix(1);
      if (token.empty()) continue;
      std::string name(token);
      if (!text::endsWithIgnoreCase(name, ".wav")) name += ".wav";
      sounds.push_back(std::move(name));
    }
  }
  return sounds;
}

}  // namespace

std::optional<SoundPriority> soundPriorityNamed(std::string_view name) {
  for (const auto& [known, priority] : kPriorityNames) {
    if (text::equalsIgnoreCase(known, text::trim(name))) return priority;
  }
  return std::nullopt;
}

SoundDefaults readSoundDefaults(const IniSection& section) {
  SoundDefaults result;
  SoundSpec& defaults = result.spec;
  defaults.name = section.name();
  defaults.volume = percent(readNumber(section, "Volume").value_or(100));
  defaults.minVolume = percent(readNumber(section, "MinVolume").value_or(0));
  defaults.range = readNumber(section, "Range").value_or(kFallbackRange);
  if (!usableRange(defaults.range)) defaults.range = kFallbackRange;
  if (std::optional<double> limit = readNumber(section, "Limit"); limit && *limit >= 1)
    defaults.limit = num::saturatingCast<int>(*limit);
  defaults.type = readFlags(section, "Type", kTypeNames);
  defaults.priority = readPriority(section).value_or(SoundPriority::Normal);
  // The first of Screen, Local and Global the defaults name, in their order.
  const std::string type = section.getString("Type");
  for (std::string_view word : iniWords(type)) {
    for (uint32_t flag : {kSoundScreen, kSoundLocal, kSoundGlobal}) {
      auto named = std::find_if(kTypeNames.begin(), kTypeNames.end(), [&](const auto& entry) {
        return entry.second == flag && text::equalsIgnoreCase(entry.first, word);
      });
      if (named != kTypeNames.end() && result.placement == 0) result.placement = flag;
    }
  }
  return result;
}

SoundSpec readSoundSpec(const IniSection& section, const SoundDefaults& soundDefaults) {
  const SoundSpec& defaults = soundDefaults.spec;
  SoundSpec spec;
  spec.name = section.name();
  spec.sounds = readSounds(section);
  spec.volume = percent(readNumber(section, "Volume").value_or(defaults.volume));
  spec.minVolume = percent(readNumber(section, "MinVolume").value_or(defaults.minVolume));
  if (std::optional<PercentRange> delay = readRange(section, "Delay"))
    spec.delayMs = {std::max(0.0, delay->min), std::max(0.0, delay->max)};
  spec.priority = readPriority(section).value_or(defaults.priority);
  spec.type = section.has("Type") ? readFlags(section, "Type", kTypeNames) : defaults.type;
  if (!(spec.type & (kSoundScreen | kSoundLocal | kSoundGlobal))) {
    spec.type |= soundDefaults.placement;
  }
  spec.control = readFlags(section, "Control", kControlNames);
  spec.fShift = readRange(section, "FShift");
  spec.vShift = readRange(section, "VShift");
  if (std::optional<double> limit = readNumber(section, "Limit"); limit && *limit >= 1) {
    spec.limit = num::saturatingCast<int>(*limit);
  } else {
    spec.limit = defaults.limit;
  }
  if (std::optional<double> loop = readNumber(section, "Loop"); loop && *loop >= 1)
    spec.loop = num::saturatingCast<int>(*loop);
  const std::optional<double> range = readNumber(section, "Range");
  spec.range = range && usableRange(*range) ? *range : defaults.range;
  spec.attack = std::max(0, num::saturatingCast<int>(readNumber(section, "Attack").value_or(0)));
  spec.decay = std::max(0, num::saturatingCast<int>(readNumber(section, "Decay").value_or(0)));
  return spec;
}

SoundSpecs::SoundSpecs(const IniFile& soundIni) {
  const IniSection* defaultsSection = soundIni.getSection("Defaults");
  if (!defaultsSection) {
    log::warn("Sound", "Missing sound [Defaults] section. Sounds will not be played.");
    return;
  }
  const IniSection* list = soundIni.getSection("SoundList");
  if (!list) {
    log::warn("Sound", "Missing sound [SoundList] section. Sounds will not be played.");
    return;
  }
  const SoundDefaults defaults = readSoundDefaults(*defaultsSection);
  const auto missing = [](const std::string& name) {
    log::warn("Sound", "Missing sound section [{}]", name);
  };
  for (const IniSection* section : listedSections(soundIni, *list, missing))
    specs_.insertOrAssign(section->name(), readSoundSpec(*section, defaults));
}

}  // namespace veldrun::audio
