// Which archives the demo installation has, what each holds and where it is
// nested: the three files a Red Alert 2 folder must have, the archives the
// start-up mount sequence and the temperate theater look up by name (inside
// ra2.mix, as in a real installation), the audio bank and the theme music.
#pragma once

#include <string_view>
#include <vector>

namespace veldrun::demo {

inline constexpr std::string_view kRa2Mix = "ra2.mix";
inline constexpr std::string_view kLanguageMix = "language.mix";
inline constexpr std::string_view kMultiMix = "multi.mix";
inline constexpr std::string_view kThemeMix = "theme.mix";
inline constexpr std::string_view kLocalMix = "local.mix";
inline constexpr std::string_view kCacheMix = "cache.mix";
inline constexpr std::string_view kLoadMix = "load.mix";
inline constexpr std::string_view kNeutralMix = "neutral.mix";
inline constexpr std::string_view kAudioMix = "audio.mix";
inline constexpr std::string_view kConquerMix = "conquer.mix";
inline constexpr std::string_view kGenericMix = "generic.mix";
inline constexpr std::string_view kIsoGenMix = "isogen.mix";
inline constexpr std::string_view kCameoMix = "cameo.mix";
inline constexpr std::string_view kCameoBwMix = "cameobw.mix";
inline constexpr std::string_view kIsoTempMix = "isotemp.mix";
inline constexpr std::string_view kTemperatMix = "temperat.mix";
inline constexpr std::string_view kTemMix = "tem.mix";

struct ArchiveSpec {
  std::string_view name;
  std::string_view container;  // empty: loose in the installation folder
  std::string_view holds;      // what it is for, as the summary tells it
};

// Archives inside others come before their container.
const std::vector<ArchiveSpec>& demoArchives();

}  // namespace veldrun::demo
