// The mixer's channels: every sound plays on one of them, and each channel
// feeds Master, which feeds the output.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace veldrun::audio {

enum class ChannelType { Master = 0, Ui = 1, Ambient = 2, Effect = 3, Voice = 4, Music = 5, CreditTicks = 6 };

inline constexpr size_t kChannelCount = 7;

inline constexpr std::array<ChannelType, kChannelCount> kAllChannels = {
    ChannelType::Master, ChannelType::Ui,    ChannelType::Ambient,     ChannelType::Effect,
    ChannelType::Voice,  ChannelType::Music, ChannelType::CreditTicks,
};

constexpr size_t channelIndex(ChannelType channel) {
  return static_cast<size_t>(channel);
}

std::string_view channelName(ChannelType channel);
// Case-insensitive; nothing for an unknown name.
std::optional<ChannelType> channelFromName(std::string_view name);

}  // namespace veldrun::audio
