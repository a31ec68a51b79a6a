// The colour rule of laser, beam, bolt and wave colours: the first three
// numbers in the text are red, green and blue, rounded and clamped to 0..255.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace veldrun::rules {

struct RgbColour {
  int r = 0, g = 0, b = 0;
  bool operator==(const RgbColour&) const = default;
};

// Unset with fewer than three numbers.
std::optional<RgbColour> parseColourRule(std::string_view text);

void to_json(nlohmann::json& out, const RgbColour& colour);
void from_json(const nlohmann::json& in, RgbColour& colour);

}  // namespace veldrun::rules
