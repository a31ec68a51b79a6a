// Reading the comma-separated fields of map entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/formats/map/map_records.h"

namespace veldrun::map_fields {

std::vector<std::string> split(std::string_view value);
// The field at `index`, or "" past the end.
std::string_view at(const std::vector<std::string>& fields, size_t index);
// A whole integer text (optional sign, digits), saturated to 32 bits; nullopt otherwise.
std::optional<int> parseInteger(std::string_view text);
// Leading digits with an optional sign, like a lenient integer read; 0 when there are none.
int leadingInteger(std::string_view text);
// "x,y,width,height" as four integers.
std::optional<MapRect> parseRect(std::string_view text);
// A packed cell: value = ry · 1000 + rx.
MapPoint unpackCell(int value, int rowStride = 1000);

}  // namespace veldrun::map_fields
