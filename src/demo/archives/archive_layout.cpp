/*
 * Holds the fixed table of archives, built on the first call and shared by later ones.
 */
#include "demo/archives/archive_layout.h"

namespace veldrun::demo {

const std::vector<ArchiveSpec>& demoArchives() {
  // Order matters: packDemoArchives walks this list once and closes each archive as it reaches it.
  // The thirteen archives inside ra2.mix therefore stand above it; one listed below would go to a
  // container already written and end in an exception.
  static const std::vector<ArchiveSpec> kArchives = {
      {kLocalMix, kRa2Mix, "rules, art, AI, sound, theater and game-mode INI files"},
      {kCacheMix, kRa2Mix, "explosions, smoke and muzzle flashes"},
      {kLoadMix, kRa2Mix, "the countries' loading screens"},
      {kNeutralMix, kRa2Mix, "trees, bushes and rocks"},
      {kAudioMix, kRa2Mix, "the sound bank (audio.bag, audio.idx)"},
      {kConquerMix, kRa2Mix, "infantry sprites and vehicle voxels"},
      {kGenericMix, kRa2Mix, "buildings and walls"},
      {kIsoGenMix, kRa2Mix, "the shroud"},
      {kCameoMix, kRa2Mix, "sidebar icons"},
      {kCameoBwMix, kRa2Mix, "the engine's extra sidebar icons"},
      {kIsoTempMix, kRa2Mix, "temperate terrain tiles"},
      {kTemperatMix, kRa2Mix, "temperate palettes"},
      {kTemMix, kRa2Mix, "temperate ore and gems"},
      {kRa2Mix, "", "the game's archives"},
      {kLanguageMix, "", "the string table"},
      {kMultiMix, "", "multiplayer maps and their list"},
      {kThemeMix, "", "music"},
  };
  return kArchives;
}

}  // namespace veldrun::demo
