/*
 * Maps channels to names and back through one table indexed by enum value, so the table's order
 * must match ChannelType; the reverse lookup tries each channel in turn.
 */
#include "engine/audio/channels.h"

#include "common/text.h"

namespace veldrun::audio {

namespace {

constexpr std::array<std::string_view, kChannelCount> kNames = {
    "Master", "Ui", "Ambient", "Effect", "Voice", "Music", "CreditTicks",
};

}  // namespace

std::string_view channelName(ChannelType channel) {
  return kNames[channelIndex(channel)];
}

std::optional<ChannelType> channelFromName(std::string_view name) {
  for (ChannelType channel : kAllChannels) {
    if (text::equalsIgnoreCase(channelName(channel), name)) return channel;
  }
  return std::nullopt;
}

}  // namespace veldrun::audio
