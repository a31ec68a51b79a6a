// The colour rule of laser, beam, bolt and wave colours: the first three
// numbers in the text are red, green and blue, rounded and clamped to 0..255.
#pragma once

#include <optional>
#include <string_view>

#include "engine/data/formats/palette/color.h"

namespace veldrun::rules {

// Unset with fewer than three numbers.
std::optional<Color> parseColourRule(std::string_view text);

}  // namespace veldrun::rules
