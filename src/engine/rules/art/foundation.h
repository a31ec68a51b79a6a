// Building foundations: the cells a building occupies, from the art key
// `Foundation` ("WxH", or "Custom" with listed cells and outline).
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::rules {

struct FoundationCell {
  int x = 0;
  int y = 0;
  bool operator==(const FoundationCell&) const = default;
};

struct Foundation {
  // No side may exceed this, so no foundation covers more than 64 x 64 cells.
  static constexpr int kMaxSide = 64;
  static constexpr int kMaxCells = 4096;

  int width = 1;
  int height = 1;
  bool custom = false;
  std::vector<FoundationCell> cells;    // occupied, inside the bounding box
  std::vector<FoundationCell> outline;  // may lie one cell outside the box

  static Foundation read(const IniSection& art);
  nlohmann::json toJson() const;
};

}  // namespace veldrun::rules
