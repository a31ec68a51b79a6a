// Paints effect animations for the anim palette: explosions that burn out
// into smoke, smoke puffs, muzzle flashes and projectiles. Canvases are
// centred on the effect's position (the point of impact or the muzzle).
#pragma once

#include "demo/art/art_sheet.h"

namespace veldrun::demo {

enum class EffectKind { LargeExplosion, SmallExplosion, SmokePuff, MuzzleFlash, CannonShell, Missile };
inline constexpr EffectKind kAllEffectKinds[] = {EffectKind::LargeExplosion, EffectKind::SmallExplosion,
                                                 EffectKind::SmokePuff,      EffectKind::MuzzleFlash,
                                                 EffectKind::CannonShell,    EffectKind::Missile};

int effectFrameCount(EffectKind kind);
ArtSheet paintEffect(EffectKind kind);

}  // namespace veldrun::demo
