/*
 * Turns the sound catalog into content files. Each catalog WAV is rendered from its notes and
 * encoded as a bank sound, and writeAudioBank packs the results into a bag and its index. The INI
 * writers walk the same catalog tables and write the same WAV names, which is how sound.ini and
 * eva.ini refer to sounds in the bank. Music bypasses the bank: each theme track becomes a WAV
 * file of its own.
 */
#include "demo/sounds/sound_files.h"

#include <fmt/format.h>

#include "demo/archives/archive_layout.h"
#include "demo/sounds/sound_catalog.h"
#include "engine/data/formats/audio/bag_sounds.h"
#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::demo {

namespace {

// Starts as plain PCM with chunk size 0; the ADPCM branch replaces flags, chunk size and data
// together, because the block size recorded in the index has to be the one the encoder used.
BankSound bankSound(const SoundWav& wav) {
  const std::vector<int16_t> samples = renderNotes(wav.notes);
  BankSound sound{wav.name, kSampleRate, kIdxPcm, 0, {}};
  if (wav.adpcm) {
    sound.flags = kIdxImaAdpcm;
    sound.chunkSize = kAdpcmBlockBytes;
    sound.data = encodeImaAdpcm(samples, 1, static_cast<int>(kAdpcmBlockBytes));
  } else {
    sound.data = pcmBytes(samples);
  }
  return sound;
}

// Follows catalog order, sound specs first and announcer voices after them, with one bank entry
// for each WAV listed.
std::vector<BankSound> bankSounds() {
  std::vector<BankSound> sounds;
  for (const SoundSpecEntry& spec : demoSoundSpecs()) {
    for (const SoundWav& wav : spec.wavs) sounds.push_back(bankSound(wav));
  }
  for (const EvaEntry& entry : demoEvaEntries()) {
    for (const auto& [tag, wav] : entry.voices) sounds.push_back(bankSound(wav));
  }
  return sounds;
}

std::string soundIni() {
  IniFile ini;
  IniSection& defaults = ini.getOrCreateSection("Defaults");
  for (auto [key, value] : {std::pair{"Volume", "100"},
                            {"MinVolume", "0"},
                            {"Range", "10"},
                            {"Limit", "4"},
                            {"Type", "Normal Local"},
                            {"Priority", "Normal"}}) {
    defaults.set(key, value);
  }
  IniSection& list = ini.getOrCreateSection("SoundList");
  // The keys are the positions counted from 0, and each value names the section written by the
  // loop below.
  for (size_t n = 0; n < demoSoundSpecs().size(); ++n) list.set(std::to_string(n), demoSoundSpecs()[n].name);
  for (const SoundSpecEntry& spec : demoSoundSpecs()) {
    IniSection& section = ini.getOrCreateSection(spec.name);
    std::string sounds;
    // The separator goes in only once something is in the list, so WAVs "a" and "b" give "a b"
    // with no leading space.
    for (const SoundWav& wav : spec.wavs) sounds += (sounds.empty() ? "" : " ") + wav.name;
    section.set("Sounds", sounds);
    for (const auto& [key, value] : spec.keys) section.set(key, value);
  }
  return ini.toString();
}

std::string evaIni() {
  IniFile ini;
  IniSection& types = ini.getOrCreateSection("EVATypes");
  types.set("0", "Allied");
  types.set("1", "Russian");
  IniSection& list = ini.getOrCreateSection("DialogList");
  for (size_t n = 0; n < demoEvaEntries().size(); ++n) list.set(std::to_string(n), demoEvaEntries()[n].name);
  for (const EvaEntry& entry : demoEvaEntries()) {
    IniSection& section = ini.getOrCreateSection(entry.name);
    section.set("Priority", "Normal");
    section.set("Type", "Queue");
    section.set("Text", entry.label);
    // The voice's tag is the key and the bank name of its WAV the value, so one entry can hold a
    // different recording under each tag.
    for (const auto& [tag, wav] : entry.voices) section.set(tag, wav.name);
  }
  return ini.toString();
}

std::string themeIni() {
  IniFile ini;
  IniSection& list = ini.getOrCreateSection("Themes");
  for (size_t n = 0; n < demoThemes().size(); ++n) list.set(std::to_string(n), demoThemes()[n].section);
  for (const ThemeEntry& theme : demoThemes()) {
    IniSection& section = ini.getOrCreateSection(theme.section);
    // The title is a string label rather than text: section "X" gets the name "THEME:X".
    section.set("Name", "THEME:" + theme.section);
    section.set("Sound", theme.sound);
    section.set("Normal", theme.normal ? "yes" : "no");
    section.set("Repeat", "no");
  }
  return ini.toString();
}

}  // namespace

ContentFiles soundFiles() {
  // Bag and index come from a single call, so both describe the same list of sounds.
  const AudioBankFiles bank = writeAudioBank(bankSounds());
  ContentFiles files = {
      {std::string(kAudioMix), "audio.bag", bank.bag},
      {std::string(kAudioMix), "audio.idx", bank.idx},
      textFile(std::string(kLocalMix), "sound.ini", soundIni()),
      textFile(std::string(kLocalMix), "eva.ini", evaIni()),
      textFile(std::string(kLocalMix), "theme.ini", themeIni()),
  };
  for (const ThemeTrack& track : demoThemeTracks())
    files.push_back({std::string(kThemeMix), track.sound + ".wav",
                     buildPcmWav(renderNotes(track.notes), 1, kSampleRate)});
  return files;
}

}  // namespace veldrun::demo
