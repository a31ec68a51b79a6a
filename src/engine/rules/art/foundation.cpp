/*
 * Turns a building's art section into a bounding size and, for custom shapes, lists of occupied
 * and outline cells. A plain "WxH" value sets only width and height and leaves both lists empty,
 * whereas "Custom" goes on to numbered keys gathered by listedCells. The sides have to be bounded
 * first, because they set both the accepted coordinates and the number of accepted indexes.
 */
#include "engine/rules/art/foundation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

// A side of the bounding box: positive whole number, else 1; capped.
int side(double value, const IniSection& art, std::string_view what) {
  // NaN and infinity become 0 here and so end as 1, not as the cap. For example, 2.9 gives 2, 0.5
  // gives 1 and 100 gives 64. The final cast therefore sees only values from 1 to 64.
  double whole = std::isfinite(value) ? std::floor(value) : 0;
  if (whole < 1) return 1;
  if (whole > Foundation::kMaxSide) {
    log::warn("Rules", "[{}] Foundation {} {} is above the cap of {}; using {}.", art.name(), what,
              num::numberToString(whole), Foundation::kMaxSide, Foundation::kMaxSide);
    return Foundation::kMaxSide;
  }
  return static_cast<int>(whole);
}

// "W" + "x" + "H", each an integer (anything not positive becoming 1).
void readSize(std::string_view text, const IniSection& art, Foundation& foundation) {
  // Splits at the first x only: "3x2" gives "3" and "2". Without an x the whole text is the width.
  size_t x = text.find_first_of("xX");
  std::string_view w = x == std::string_view::npos ? text : text.substr(0, x);
  std::string_view h = x == std::string_view::npos ? std::string_view() : text.substr(x + 1);
  foundation.width = side(ini::parseNumberText(w).value_or(1), art, "width");
  foundation.height = side(ini::parseNumberText(h).value_or(1), art, "height");
}

// "x,y" truncated to integers.
std::optional<FoundationCell> parseCell(std::string_view text) {
  std::vector<std::string_view> parts = text::split(text, ',');
  // Parts after the second are ignored, so "1,2,3" reads as cell 1,2.
  if (parts.size() < 2) return std::nullopt;
  std::optional<double> x = ini::parseNumberText(parts[0]);
  std::optional<double> y = ini::parseNumberText(parts[1]);
  // Non-finite coordinates are rejected, while huge finite ones saturate to the int32 range and
  // are left for the bounds check in listedCells.
  if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
  return FoundationCell{static_cast<int>(num::saturatingCast<int32_t>(*x)),
                        static_cast<int>(num::saturatingCast<int32_t>(*y))};
}

// The cells of the keys prefix + N for N below `limit`, in N order, without
// duplicates and inside [low, highX] x [low, highY]. Only present keys are
// visited, however large the limit.
std::vector<FoundationCell> listedCells(const IniSection& art, std::string_view prefix, int64_t limit,
                                        int low, int highX, int highY) {
  // The map sorts by index, so the result does not depend on the order of keys in the section. If
  // two keys yield the same index, the later one wins.
  std::map<int64_t, FoundationCell> byIndex;
  for (const auto& [key, value] : art.entries()) {
    std::optional<int64_t> index = numberAfterPrefix(key, prefix);
    if (!index || *index >= limit) continue;
    std::optional<FoundationCell> cell = parseCell(art.getString(key));
    if (!cell || cell->x < low || cell->y < low || cell->x > highX || cell->y > highY) continue;
    byIndex[*index] = *cell;
  }
  std::vector<FoundationCell> cells;
  std::set<std::pair<int, int>> seen;
  for (const auto& [index, cell] : byIndex) {
    // The lowest index keeps a repeated cell: 0=1,1 then 1=0,0 then 2=1,1 gives (1,1), (0,0).
    if (seen.insert({cell.x, cell.y}).second) cells.push_back(cell);
  }
  return cells;
}

}  // namespace

Foundation Foundation::read(const IniSection& art) {
  Foundation foundation;
  std::string text(text::trim(art.getString("Foundation", "1x1")));
  if (!text::equalsIgnoreCase(text, "Custom")) {
    readSize(text, art, foundation);
    return foundation;
  }
  foundation.custom = true;
  foundation.width = side(art.getNumber("Foundation.X", 1), art, "width");
  foundation.height = side(art.getNumber("Foundation.Y", 1), art, "height");
  // A 3x2 box has area 6, so only indexes below 6 count, with x up to 2 and y up to 1.
  int64_t area = static_cast<int64_t>(foundation.width) * foundation.height;
  foundation.cells = listedCells(art, "Foundation.", std::min<int64_t>(area, kMaxCells), 0,
                                 foundation.width - 1, foundation.height - 1);
  // With no usable listed cell, the whole box is filled row by row, so a custom foundation has at
  // least one cell.
  if (foundation.cells.empty()) {
    for (int y = 0; y < foundation.height; ++y) {
      for (int x = 0; x < foundation.width; ++x) foundation.cells.push_back({x, y});
    }
  }
  // Without a written length the limit is four times the area, held between 64 and 4096: a 3x2 box
  // gives 24, raised to 64, and a 64x64 box gives 16384, cut to 4096. A written length of zero or
  // less leaves the outline empty.
  double outlineLength = art.has("FoundationOutline.Length")
                             ? art.getNumber("FoundationOutline.Length", 0)
                             : std::clamp<double>(static_cast<double>(area * 4), 64, kMaxCells);
  int64_t outlineLimit = std::clamp<int64_t>(truncateToInteger(outlineLength), 0, kMaxCells);
  // The bounds are one cell wider on each side than for occupied cells: for 3x2, x runs from -1 to
  // 3 and y from -1 to 2.
  foundation.outline =
      listedCells(art, "FoundationOutline.", outlineLimit, -1, foundation.width, foundation.height);
  return foundation;
}

nlohmann::json Foundation::toJson() const {
  auto cellsJson = [](const std::vector<FoundationCell>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const FoundationCell& cell : list) out.push_back({cell.x, cell.y});
    return out;
  };
  return {{"width", width},
          {"height", height},
          {"custom", custom},
          {"cells", cellsJson(cells)},
          {"outline", cellsJson(outline)}};
}

}  // namespace veldrun::rules
