// Where a sound in the world is heard from the player's view: its volume and
// pan from its position relative to the view. Pure functions; the game screen
// supplies the view.
#pragma once

#include <optional>

#include "engine/audio/specs/sound_spec.h"

namespace veldrun::audio {

// A place on the map: cells (fractional) and height levels.
struct WorldPoint {
  double rx = 0;
  double ry = 0;
  double z = 0;
};

// The player's view: the map point at its centre and its size in screen pixels.
struct SoundView {
  WorldPoint centre;
  double width = 0;
  double height = 0;
};

struct SoundPlacement {
  double volume = 0;  // 0 is silent
  double pan = 0;     // -1 left .. 1 right
};

// A cell is a 60 x 30 pixel diamond and a height level 15 pixels.
struct ScreenPoint {
  double x = 0;
  double y = 0;
};
ScreenPoint screenPointOf(WorldPoint point);

// What decides a world sound's level besides the spec and the places.
struct PlacementInput {
  double baseVolume = 1;  // the spec's volume (or minimum volume) / 100, times gains and variation
  std::optional<WorldPoint> position;  // none: heard as at the view's centre
  std::optional<SoundView> view;       // none: no centre cell, so local sounds are silent
};

// Screen and Global sounds pan by the horizontal distance from the view's
// centre over half its width; Screen sounds fade linearly to silence at a
// distance from the view of (width + height) / 6; Local sounds fade with the
// square of the distance in cells to the view's centre and are silent from
// range x sqrt(2) on (range -2: heard everywhere at full volume; range 0:
// silent). A view of no size gives pan 0 and no fade.
SoundPlacement placeWorldSound(const SoundSpec& spec, const PlacementInput& input);

}  // namespace veldrun::audio
