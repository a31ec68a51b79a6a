// Game speed: simulation time is always 1000/15 ms per tick; the lobby speed
// setting only changes how many ticks run per wall-clock second.
#pragma once

namespace veldrun {

inline constexpr int BASE_TICKS_PER_SECOND = 15;
inline constexpr double kTickMilliseconds = 1000.0 / BASE_TICKS_PER_SECOND;
inline constexpr int kMaxGameSpeedSetting = 6;

// Ticks per second for a speed setting 0..6: 10, 12, 15, 20, 30, 45, 60.
// Settings outside the range are clamped.
double ticksPerSecondForSpeed(int setting);
// The tick-rate factor relative to BASE_TICKS_PER_SECOND: 0.667 … 4.
double speedFactorForSetting(int setting);

}  // namespace veldrun
