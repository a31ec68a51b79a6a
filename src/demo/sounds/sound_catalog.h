// Every sound of the demo: the sound specs of sound.ini (unit responses as
// short tone motifs, weapon reports, explosions, interface clicks), the
// announcer lines of eva.ini and the music themes of theme.ini, each with the
// notes its WAV files are synthesised from.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "demo/art/building_designs.h"
#include "demo/sounds/synth.h"

namespace veldrun::demo {

struct SoundWav {
  std::string name;  // bank entry, at most 16 characters, without ".wav"
  std::vector<Note> notes;
  bool adpcm = false;  // stored as IMA ADPCM (voices), else 16-bit PCM
};

struct SoundSpecEntry {
  std::string name;  // the sound.ini section
  std::vector<SoundWav> wavs;
  std::vector<std::pair<std::string, std::string>> keys;  // Volume, Type, Control, Limit, ...
};
const std::vector<SoundSpecEntry>& demoSoundSpecs();

// Unit responses by who speaks and what they say.
enum class Voice { Soldier, Engineer, Tank, Utility };
enum class VoiceLine { Select, Move, Attack };
std::string voiceSound(Side side, Voice voice, VoiceLine line);

// Sound names the rules refer to.
inline constexpr std::string_view kRifleReport = "RifleReport";
inline constexpr std::string_view kCarbineReport = "CarbineReport";
inline constexpr std::string_view kCannonReport = "CannonReport";
inline constexpr std::string_view kHeavyCannonReport = "HeavyCannonReport";
inline constexpr std::string_view kMissileReport = "MissileReport";
inline constexpr std::string_view kLaserReport = "LaserReport";
inline constexpr std::string_view kSmallExplosionSound = "ExplosionSmall";
inline constexpr std::string_view kLargeExplosionSound = "ExplosionLarge";
inline constexpr std::string_view kInfantryDieSound = "InfantryDie";
inline constexpr std::string_view kVehicleDieSound = "VehicleDie";
inline constexpr std::string_view kBuildingDieSound = "BuildingDie";
inline constexpr std::string_view kDeploySound = "MCVDeploy";
inline constexpr std::string_view kPowerPlantHum = "PowerPlantHum";

// The [AudioVisual] sound keys of the interface and of production, with the
// spec each plays.
const std::vector<std::pair<std::string_view, std::string_view>>& audioVisualSounds();

// Announcer lines: eva.ini's dialog entries, one WAV per announcer voice.
struct EvaEntry {
  std::string name;   // e.g. "EVA_ConstructionComplete"
  std::string label;  // the text shown with it, e.g. "EVA:ConstructionComplete"
  std::string text;   // English text of that label
  std::vector<std::pair<std::string, SoundWav>> voices;  // EVA tag → WAV
};
const std::vector<EvaEntry>& demoEvaEntries();

// Music: the themes of theme.ini and the WAV tracks of theme.mix.
struct ThemeTrack {
  std::string sound;  // base name: "<sound>.wav" in theme.mix, "<sound>.mp3" once imported
  std::string title;  // English title (string THEME:<sound>)
  std::vector<Note> notes;
};
const std::vector<ThemeTrack>& demoThemeTracks();

struct ThemeEntry {
  std::string section;  // the theme.ini section, e.g. "INTRO"
  std::string sound;    // a ThemeTrack
  bool normal;          // in the in-game playlist
};
const std::vector<ThemeEntry>& demoThemes();

}  // namespace veldrun::demo
