// Turns the game's theme music (WAV members of the theme archives) into MP3
// at 22050 Hz with variable bit rate quality 5, the form the music player reads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/error.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(MediaConversionError, Error, "");

inline constexpr int kThemeSampleRate = 22050;
inline constexpr int kThemeVbrQuality = 5;

// Throws MediaConversionError when the input cannot be decoded or encoded.
std::vector<uint8_t> convertWavToMp3(std::span<const uint8_t> wav);

}  // namespace veldrun
