// Post-processing that ages finished pictures: scorch marks, holes with
// embers, and dust; used for damaged buildings, walls and rubble.
#pragma once

#include <cstdint>

#include "demo/art/indexed_image.h"

namespace veldrun::demo {

struct DamageStyle {
  int scorch = 120;    // 0..255: how much of the surface is blackened
  int holes = 40;      // 0..255: how much is broken through
  bool embers = true;  // glowing fire pixels at hole edges
};

// Darkens and breaks the non-transparent pixels of `image` in noise blobs.
void applyDamage(IndexedImage& image, uint32_t seed, const DamageStyle& style);

}  // namespace veldrun::demo
