/*
 * Describes the demo's sounds, announcer lines and music as lists of notes, together with the
 * names and keys their ini sections need. Small builders (motif, noise, glide) turn pitches and
 * times into notes; voiceSpec, effectSpec and tune combine them into whole sounds. The public
 * functions build their tables once, on the first call, and return references to them. Tables
 * refer to each other by plain string, so a renamed sound or track has to be changed wherever it
 * is named. Notes may overlap, and a list need not be in order of time.
 */
#include "demo/sounds/sound_catalog.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "common/text.h"

namespace veldrun::demo {

namespace {

// 2^(s/12) × 10000 for s = -12..24: equal-tempered steps as exact integers.
constexpr std::array<int, 37> kSemitoneRatio = {
    5000,  5297,  5612,  5946,  6300,  6674,  7071,  7492,  7937,  8409,  8909,  9439,  10000,
    10595, 11225, 11892, 12599, 13348, 14142, 14983, 15874, 16818, 17818, 18877, 20000, 21189,
    22449, 23784, 25198, 26697, 28284, 29966, 31748, 33636, 35636, 37755, 40000,
};

// Shifts a pitch by whole semitones in integer arithmetic, rounding down: 660 Hz up 4 steps is 660
// * 12599 / 10000 = 831. Steps beyond -12 to 24 are clamped to the nearest end, so they sound
// wrong rather than read outside the table. The product is an int, which holds for pitches up to
// 53687 Hz at the highest ratio.
int semitone(int hz, int steps) {
  return hz * kSemitoneRatio[static_cast<size_t>(std::clamp(steps, -12, 24) + 12)] / 10000;
}

// Notes one after another, each `lengthMs` long with a small gap.
std::vector<Note> motif(int baseHz, const std::vector<int>& steps, int lengthMs, Wave wave, int level) {
  std::vector<Note> notes;
  int at = 0;
  for (int step : steps) {
    notes.push_back({.startMs = at,
                     .lengthMs = lengthMs,
                     .hz = semitone(baseHz, step),
                     .level = level,
                     .wave = wave,
                     .attackMs = 4,
                     .releaseMs = lengthMs / 2});
    // The gap is a sixth of the note: 90 ms notes start at 0, 105, 210 and so on.
    at += lengthMs + lengthMs / 6;
  }
  return notes;
}

// A noise burst whose release spans its full length. The designated initialisers here and in the
// other builders must follow the order in which Note declares its fields.
Note noise(int startMs, int lengthMs, int hz, int endHz, int level, uint32_t seed) {
  return {.startMs = startMs,
          .lengthMs = lengthMs,
          .hz = hz,
          .endHz = endHz,
          .level = level,
          .wave = Wave::Noise,
          .attackMs = 2,
          .releaseMs = lengthMs,
          .seed = seed};
}

// A tone moving from hz to endHz; equal values hold the pitch. The release is two thirds of the
// length, and multiplying first matters, as 2 / 3 alone would be 0 in integers: 25 ms gives 16.
Note glide(int startMs, int lengthMs, int hz, int endHz, int level, Wave wave) {
  return {.startMs = startMs,
          .lengthMs = lengthMs,
          .hz = hz,
          .endHz = endHz,
          .level = level,
          .wave = wave,
          .attackMs = 3,
          .releaseMs = lengthMs * 2 / 3};
}

// Used for sound names and, by its first letter, for WAV names. The announcer tags differ and are
// spelt out in demoEvaEntries.
std::string_view sideWord(Side side) {
  return side == Side::Allied ? "Allied" : "Soviet";
}

std::string_view voiceWord(Voice voice) {
  switch (voice) {
    case Voice::Soldier:
      return "Soldier";
    case Voice::Engineer:
      return "Engineer";
    case Voice::Tank:
      return "Tank";
    case Voice::Utility:
      return "Utility";
  }
  return "";
}

std::string_view lineWord(VoiceLine line) {
  switch (line) {
    case VoiceLine::Select:
      return "Select";
    case VoiceLine::Move:
      return "Move";
    case VoiceLine::Attack:
      return "Attack";
  }
  return "";
}

// Each speaker has its own timbre and pitch; each line its own motif.
std::vector<Note> voiceNotes(Side side, Voice voice, VoiceLine line, int variant) {
  // The Allied base is a fifth above the Soviet one, and the voice then scales it: an Allied
  // engineer speaks at 660 * 5 / 4 = 825 Hz, a tank at 330, a utility vehicle at 495.
  int base = side == Side::Allied ? 660 : 440;
  Wave wave = Wave::Square;
  switch (voice) {
    case Voice::Soldier:
      break;
    case Voice::Engineer:
      wave = Wave::Triangle;
      base = base * 5 / 4;
      break;
    case Voice::Tank:
      wave = Wave::Saw;
      base /= 2;
      break;
    case Voice::Utility:
      wave = Wave::Sine;
      base = base * 3 / 4;
      break;
  }
  // The second variant lies two semitones higher, so 660 Hz becomes 740 and the two recordings of
  // a line differ.
  base = semitone(base, variant * 2);
  switch (line) {
    case VoiceLine::Select:
      // Select rises, Move falls, and Attack is three shorter and slightly louder notes.
      return motif(base, {0, 4}, 90, wave, 45);
    case VoiceLine::Move:
      return motif(base, {7, 0}, 90, wave, 45);
    case VoiceLine::Attack:
      return motif(base, {0, 3, 7}, 70, wave, 50);
  }
  return {};
}

SoundSpecEntry voiceSpec(Side side, Voice voice, VoiceLine line) {
  SoundSpecEntry spec{
      voiceSound(side, voice, line), {}, {{"Volume", "85"}, {"Control", "random"}, {"Type", "Player"}}};
  // Two variants per line, which the random Control key goes with.
  for (int variant = 0; variant < 2; ++variant) {
    // One letter for the side, three for the voice, three for the line and the variant number:
    // Allied, Soldier, Select gives "asolsel1". These eight characters stay under the 16 allowed,
    // but a new voice or line must differ from the others in its first three letters or WAV names
    // collide.
    std::string wav = fmt::format("{}{}{}{}", sideWord(side).substr(0, 1), voiceWord(voice).substr(0, 3),
                                  lineWord(line).substr(0, 3), variant + 1);
    spec.wavs.push_back({text::toLowerAscii(wav), voiceNotes(side, voice, line, variant), true});
  }
  return spec;
}

// Wraps one WAV in a spec and stores it as 16-bit PCM, unlike the voices. The arguments are taken
// by value and moved, so callers can pass a shared key list again and again.
SoundSpecEntry effectSpec(std::string_view name, std::string wav, std::vector<Note> notes,
                          std::vector<std::pair<std::string, std::string>> keys) {
  return {std::string(name), {{std::move(wav), std::move(notes), false}}, std::move(keys)};
}

}  // namespace

// The name is only composed, not looked up: asking for an engineer's or utility vehicle's Attack
// line returns a name that has no spec.
std::string voiceSound(Side side, Voice voice, VoiceLine line) {
  return fmt::format("{}{}{}", sideWord(side), voiceWord(voice), lineWord(line));
}

// The second strings must match spec names in demoSoundSpecs; CreditTicks holds two of them, split
// by a comma. The views point at string literals, so they stay valid.
const std::vector<std::pair<std::string_view, std::string_view>>& audioVisualSounds() {
  static const std::vector<std::pair<std::string_view, std::string_view>> kSounds = {
      {"GUIMainButtonSound", "MenuClick"}, {"GenericClick", "GenericClick"},
      {"GUIBuildSound", "BuildClick"},     {"CreateInfantrySound", "UnitCreated"},
      {"CreateUnitSound", "UnitCreated"},  {"BuildingSlam", "BuildingSlam"},
      {"SellSound", "StructureSell"},      {"CreditTicks", "CreditTickUp,CreditTickDown"},
      {"QuickMatchTimer", "MenuBuild"},
  };
  return kSounds;
}

const std::vector<SoundSpecEntry>& demoSoundSpecs() {
  static const std::vector<SoundSpecEntry> kSpecs = [] {
    std::vector<SoundSpecEntry> specs;
    for (Side side : kAllSides) {
      for (Voice voice : {Voice::Soldier, Voice::Engineer, Voice::Tank, Voice::Utility}) {
        for (VoiceLine line : {VoiceLine::Select, VoiceLine::Move, VoiceLine::Attack}) {
          // Engineers and utility vehicles have no attack line, which leaves ten voice specs per
          // side: three each for soldier and tank, two each for the others.
          if (line == VoiceLine::Attack && (voice == Voice::Engineer || voice == Voice::Utility)) continue;
          specs.push_back(voiceSpec(side, voice, line));
        }
      }
    }
    const std::vector<std::pair<std::string, std::string>> local = {{"Volume", "90"},
                                                                    {"Type", "Normal Local"}};
    const std::vector<std::pair<std::string, std::string>> screen = {{"Volume", "80"},
                                                                     {"Type", "Normal Screen"}};
    // Weapon reports mostly layer a noise burst with a short falling tone. The seeds of the noise
    // notes, 11 to 22, are all different.
    specs.push_back(effectSpec(kRifleReport, "rifle1",
                               {noise(0, 90, 6000, 3000, 70, 11), glide(0, 25, 1200, 600, 40, Wave::Square)},
                               local));
    specs.push_back(effectSpec(kCarbineReport, "carbine1",
                               {noise(0, 70, 4500, 2000, 70, 12), glide(0, 20, 900, 500, 40, Wave::Square)},
                               local));
    specs.push_back(effectSpec(kCannonReport, "cannon1",
                               {noise(0, 350, 900, 200, 80, 13), glide(0, 300, 90, 50, 70, Wave::Sine)},
                               local));
    // Longer, lower and louder than the plain cannon: 450 ms of noise against 350, and a thump
    // falling from 70 to 40 Hz instead of 90 to 50.
    specs.push_back(effectSpec(kHeavyCannonReport, "cannon2",
                               {noise(0, 450, 600, 150, 85, 14), glide(0, 400, 70, 40, 75, Wave::Sine)},
                               local));
    specs.push_back(effectSpec(kMissileReport, "missile1", {noise(0, 500, 3000, 1200, 65, 15)}, local));
    specs.push_back(effectSpec(kLaserReport, "laser1", {glide(0, 250, 1800, 300, 55, Wave::Saw)}, local));
    specs.push_back(effectSpec(kSmallExplosionSound, "explsml1",
                               {noise(0, 450, 1200, 300, 85, 16), glide(0, 350, 60, 30, 60, Wave::Sine)},
                               local));
    specs.push_back(effectSpec(kLargeExplosionSound, "expllrg1",
                               {noise(0, 900, 800, 150, 95, 17), glide(0, 800, 50, 25, 80, Wave::Sine)},
                               local));
    specs.push_back(
        effectSpec(kInfantryDieSound, "infdie1", {glide(0, 300, 500, 200, 45, Wave::Square)}, local));
    specs.push_back(effectSpec(kVehicleDieSound, "vehdie1",
                               {noise(0, 600, 1000, 200, 85, 18), glide(0, 400, 80, 35, 60, Wave::Sine)},
                               local));
    specs.push_back(effectSpec(kBuildingDieSound, "blddie1",
                               {noise(0, 1200, 500, 100, 95, 19), glide(0, 1000, 45, 25, 80, Wave::Sine)},
                               local));
    // A motor tone rises an octave while two short bursts mark 300 and 550 ms. The second ends at
    // 670 ms, after the 600 ms tone.
    specs.push_back(effectSpec(kDeploySound, "mcvdply1",
                               {glide(0, 600, 200, 400, 50, Wave::Saw), noise(300, 120, 2500, 2500, 40, 20),
                                noise(550, 120, 2500, 2500, 40, 21)},
                               local));
    // Two steady tones an octave apart. It needs its own keys for the loop control and the lower
    // volume.
    specs.push_back(
        effectSpec(kPowerPlantHum, "powrhum1",
                   {glide(0, 1000, 120, 120, 30, Wave::Sine), glide(0, 1000, 240, 240, 15, Wave::Sine)},
                   {{"Volume", "40"}, {"Type", "Normal Local"}, {"Control", "loop"}}));
    specs.push_back(
        effectSpec("MenuClick", "mnuclik1", {glide(0, 30, 1500, 1500, 50, Wave::Square)}, screen));
    specs.push_back(
        effectSpec("GenericClick", "genclik1", {glide(0, 20, 2200, 2200, 50, Wave::Sine)}, screen));
    // Two tones a fifth apart, the upper one entering 20 ms later, so the click lasts 80 ms.
    specs.push_back(effectSpec(
        "BuildClick", "bldclik1",
        {glide(0, 60, 880, 880, 45, Wave::Triangle), glide(20, 60, 1320, 1320, 35, Wave::Triangle)}, screen));
    // Root, fifth and octave at 523, 783 and 1046 Hz, starting at 0, 93 and 186 ms.
    specs.push_back(
        effectSpec("MenuBuild", "mnubild1", motif(523, {0, 7, 12}, 80, Wave::Triangle, 45), screen));
    specs.push_back(effectSpec("UnitCreated", "unitmade", {glide(0, 120, 660, 990, 45, Wave::Sine)}, screen));
    specs.push_back(effectSpec("BuildingSlam", "bldslam1",
                               {noise(0, 250, 400, 150, 80, 22), glide(0, 200, 80, 40, 70, Wave::Sine)},
                               local));
    specs.push_back(
        effectSpec("StructureSell", "bldsell1", {glide(0, 300, 990, 440, 45, Wave::Triangle)}, screen));
    specs.push_back(effectSpec("CreditTickUp", "credup1", {glide(0, 15, 3000, 3000, 30, Wave::Sine)},
                               {{"Volume", "50"}, {"Type", "Normal Screen"}, {"Limit", "1"}}));
    specs.push_back(effectSpec("CreditTickDown", "creddn1", {glide(0, 15, 2600, 2600, 30, Wave::Sine)},
                               {{"Volume", "50"}, {"Type", "Normal Screen"}, {"Limit", "1"}}));
    return specs;
  }();
  return kSpecs;
}

// Combines each row of text and pitch steps with both announcer voices. Names are stored without a
// prefix, since the entry adds "EVA_" for the section and "EVA:" for the label. Steps must stay
// within the range semitone accepts.
const std::vector<EvaEntry>& demoEvaEntries() {
  struct Line {
    const char* name;
    const char* text;
    std::vector<int> steps;
  };
  static const Line kLines[] = {
      {"ConstructionComplete", "Construction complete.", {0, 4, 7, 12}},
      {"UnitReady", "Unit ready.", {0, 7, 12}},
      {"Training", "Training.", {0, 2, 4}},
      {"Building", "Building.", {0, 5, 9}},
      {"OnHold", "On hold.", {7, 7, 0}},
      {"Canceled", "Canceled.", {7, 3, 0}},
      {"InsufficientFunds", "Insufficient funds.", {0, -5, -9}},
      {"LowPower", "Low power.", {5, 0, -7}},
      {"BaseUnderAttack", "Our base is under attack.", {0, 12, 0, 12}},
      {"NewConstructionOptions", "New construction options.", {0, 4, 7, 11}},
      {"StructureSold", "Structure sold.", {12, 7, 4, 0}},
      {"UnitLost", "Unit lost.", {3, 0, -5}},
      {"StructureDestroyed", "Structure destroyed.", {0, -3, -7, -12}},
      {"CannotDeployHere", "Cannot deploy here.", {0, 1, 0}},
      {"PrimaryBuildingSelected", "Primary building selected.", {0, 7}},
  };
  static const std::vector<EvaEntry> kEntries = [] {
    std::vector<EvaEntry> entries;
    // Numbers the WAV files from 1, one number per line shared by the sides: "aeva001" and
    // "seva001". A row inserted in the middle renumbers all later files.
    int index = 1;
    for (const Line& line : kLines) {
      EvaEntry entry{std::string("EVA_") + line.name, std::string("EVA:") + line.name, line.text, {}};
      for (Side side : kAllSides) {
        const bool allied = side == Side::Allied;
        const std::string wav = fmt::format("{}eva{:03}", allied ? 'a' : 's', index);
        std::vector<Note> notes = motif(allied ? 784 : 523, line.steps, 140, Wave::Triangle, 45);
        // Adds the same motif an octave up and quieter, with the same start times, so it sounds
        // together with the main notes and not after them.
        for (Note& echo : motif(allied ? 1568 : 1046, line.steps, 140, Wave::Sine, 15)) notes.push_back(echo);
        // The tag for the Soviet side is "Russian", so sideWord cannot be used here.
        entry.voices.push_back({allied ? "Allied" : "Russian", {wav, std::move(notes), true}});
      }
      entries.push_back(std::move(entry));
      ++index;
    }
    return entries;
  }();
  return kEntries;
}

namespace {

// A bar-by-bar tune: bass on the beats, a lead line in eighths and drums.
std::vector<Note> tune(int beatMs, const std::vector<int>& bassRoots, const std::vector<int>& lead,
                       bool drums, Wave leadWave) {
  std::vector<Note> notes;
  int bar = 0;
  // One root makes a bar of four beats. Without drums each beat also gets a minor chord reaching
  // 19 steps above the root, so such a tune needs roots of at most 5 to stay under the limit of 24
  // in semitone.
  for (int root : bassRoots) {
    for (int beat = 0; beat < 4; ++beat) {
      const int at = (bar * 4 + beat) * beatMs;
      // The bass sounds for nine tenths of the beat, which leaves a short gap between repeated
      // notes.
      notes.push_back(glide(at, beatMs * 9 / 10, semitone(110, root), 0, 30, Wave::Saw));
      if (drums) {
        if (beat % 2 == 0) notes.push_back(glide(at, 140, 120, 40, 60, Wave::Sine));  // kick
        // The snare falls on the second and fourth beats and takes its seed from the bar; the
        // hi-hat below falls half a beat later and takes its seed from the beat. The two seed
        // ranges stay apart for up to 20 bars.
        if (beat % 2 == 1) notes.push_back(noise(at, 110, 3000, 2000, 35, 40u + static_cast<uint32_t>(bar)));
        notes.push_back(noise(at + beatMs / 2, 30, 8000, 8000, 15, 60u + static_cast<uint32_t>(beat)));
      } else {
        // A held chord: root, third and fifth an octave up.
        for (int step : {12, 15, 19})
          notes.push_back(glide(at, beatMs, semitone(110, root + step), 0, 10, Wave::Sine));
      }
    }
    ++bar;
  }
  // The lead starts again from time 0 and is laid over the bass. It needs eight entries per bar to
  // last as long.
  int at = 0;
  for (int step : lead) {
    // The literal must agree with kRest below. Without this test a rest would be clamped to -12
    // and sound as 220 Hz.
    if (step > -100) notes.push_back(glide(at, beatMs / 2, semitone(440, step), 0, 28, leadWave));
    // Rests advance the time too. An odd beatMs would lose half a millisecond per entry and let
    // the lead run ahead of the beat.
    at += beatMs / 2;
  }
  return notes;
}

constexpr int kRest = -100;

}  // namespace

// Each track has 8 roots and 64 lead entries, so both parts end together: at 660 ms a beat, 32
// beats and 64 eighths of 330 ms both make 21120 ms.
const std::vector<ThemeTrack>& demoThemeTracks() {
  static const std::vector<ThemeTrack> kTracks = {
      {"veldmenu", "Veldrun",
       tune(660, {0, -4, 3, -2, 0, -4, 3, -2},
            {0, kRest, 3, 7,  10, kRest, 7,  3,  -4, kRest, 0, 3, 7,  kRest, 5, 3,
             3, kRest, 7, 10, 15, kRest, 12, 10, -2, kRest, 2, 5, 10, kRest, 7, 5,
             0, kRest, 3, 7,  12, kRest, 10, 7,  -4, kRest, 0, 3, 8,  kRest, 7, 3,
             3, kRest, 7, 10, 12, 10,    7,  3,  -2, kRest, 2, 5, 7,  kRest, 0, kRest},
            false, Wave::Triangle)},
      {"veldbatl", "Iron Field",
       tune(480, {0, -4, 3, -2, 0, -4, 3, -2},
            {12, 12, 10, 7,  10, 7,  3,  0,  8,  8,  7,  3,  7,  3,  0,  -4, 15, 15, 12, 10, 12, 10,
             7,  3,  10, 10, 7,  5,  7,  5,  2,  -2, 12, 12, 10, 7,  10, 7,  3,  0,  8,  8,  7,  3,
             7,  3,  0,  -4, 15, 12, 10, 12, 15, 17, 19, 15, 14, 10, 7,  10, 14, 12, 10, 7},
            true, Wave::Square)},
      {"veldmrch", "Column Advance",
       tune(560, {0, 5, -2, 3, 0, 5, 7, 0},
            {0,  0,  7, 7, 5,  3,  2,  0,  5,  5,  12, 12, 10, 8,     7, 5,     -2, -2, 5, 5,    3,  2,
             0,  -2, 3, 3, 10, 10, 8,  7,  5,  3,  0,  0,  7,  7,     5, 3,     2,  0,  5, 5,    12, 12,
             10, 8,  7, 5, 7,  7,  14, 14, 12, 10, 8,  7,  0,  kRest, 0, kRest, 0,  0,  0, kRest},
            true, Wave::Triangle)},
  };
  return kTracks;
}

// The second field must be the sound of a track above. Five of the sections reuse the menu track,
// and only the other two tracks are in the in-game playlist.
const std::vector<ThemeEntry>& demoThemes() {
  static const std::vector<ThemeEntry> kThemes = {
      {"VELDBATL", "veldbatl", true},    {"VELDMRCH", "veldmrch", true}, {"INTRO", "veldmenu", false},
      {"SCORE", "veldmenu", false},      {"LOADING", "veldmenu", false}, {"CREDITS", "veldmenu", false},
      {"RA2Options", "veldmenu", false},
  };
  return kThemes;
}

}  // namespace veldrun::demo
