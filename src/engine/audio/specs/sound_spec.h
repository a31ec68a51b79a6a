// SoundSpec: one sound of the sound INI: which WAV files it plays and how
// (volume, delays, priority, where it is heard, loops, variation, limits).
// Values the INI gets wrong are mended on reading, so playback never sees a
// volume above 100, a negative delay, a limit of zero or an unusable range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldrun::audio {

enum class SoundPriority { Lowest = 0, Low = 1, Normal = 2, High = 3, Critical = 4 };

// `Type` flags.
enum SoundTypeFlag : uint32_t {
  kSoundGlobal = 1u << 0,
  kSoundNormal = 1u << 1,
  kSoundScreen = 1u << 2,
  kSoundLocal = 1u << 3,
  kSoundPlayer = 1u << 4,
  kSoundUnshroud = 1u << 5,
  kSoundShroud = 1u << 6,
};

// `Control` flags.
enum SoundControlFlag : uint32_t {
  kControlAll = 1u << 0,
  kControlLoop = 1u << 1,
  kControlRandom = 1u << 2,
  kControlPredelay = 1u << 3,
  kControlInterrupt = 1u << 4,
  kControlAttack = 1u << 5,
  kControlDecay = 1u << 6,
  kControlAmbient = 1u << 7,
};

struct PercentRange {
  double min = 0;
  double max = 0;
};

struct SoundSpec {
  // A range of this many cells means heard at any distance.
  static constexpr double kUnlimitedRange = -2;

  std::string name;
  std::vector<std::string> sounds;  // WAV file names, ".wav" included
  double volume = 100;              // percent, 0..100
  PercentRange delayMs;             // 0 <= min <= max
  SoundPriority priority = SoundPriority::Normal;
  uint32_t type = 0;     // SoundTypeFlag
  uint32_t control = 0;  // SoundControlFlag
  std::optional<PercentRange> fShift;
  std::optional<PercentRange> vShift;
  std::optional<int> limit;  // at least 1 when set
  std::optional<int> loop;   // repetitions of a looping sound (at least 1 when set)
  double range = 10;         // cells: kUnlimitedRange, 0 (silent) or positive
  double minVolume = 0;      // percent, 0..100
  int attack = 0;            // leading sounds used as the attack part
  int decay = 0;             // trailing sounds used as the decay part

  bool hasType(SoundTypeFlag flag) const { return (type & flag) != 0; }
  bool hasControl(SoundControlFlag flag) const { return (control & flag) != 0; }
  bool loops() const { return hasControl(kControlLoop) || hasControl(kControlAmbient); }
};

}  // namespace veldrun::audio
