// The rules' colour table: every [Colors] entry holds hue, saturation and
// value (0..255 each) and becomes an RGB colour under its key.
#pragma once

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_section.h"
#include "engine/rules/combat/colour_rule.h"

namespace veldrun::rules {

RgbColour colourFromHsv(double hue, double saturation, double value);

// Entries that are not three numbers are skipped with a warning.
CaseInsensitiveMap<RgbColour> readColors(const IniSection& section);

}  // namespace veldrun::rules
