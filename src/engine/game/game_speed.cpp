/*
 * Maps a lobby speed setting, clamped first, to a tick rate and to its ratio over the base rate.
 */
#include "engine/game/game_speed.h"

#include <algorithm>

namespace veldrun {

double ticksPerSecondForSpeed(int setting) {
  int s = std::clamp(setting, 0, kMaxGameSpeedSetting);
  // Settings 5 and 6 bypass the formula, which would give 60 for 5 and divide by zero for 6.
  if (s == 6) return 60;
  if (s == 5) return 45;
  return 60.0 / (6 - s);
}

double speedFactorForSetting(int setting) {
  return ticksPerSecondForSpeed(setting) / BASE_TICKS_PER_SECOND;
}

}  // namespace veldrun
