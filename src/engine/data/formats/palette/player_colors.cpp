/*
 * Reads the rules' colour table and picks the multiplayer colours from it. The two steps treat bad
 * data differently: readRulesColors drops an invalid entry and goes on, whereas
 * getMultiplayerColors throws on the first name it cannot find. A malformed entry for a
 * multiplayer colour thus shows up first as a warning and then as an error.
 */
#include "engine/data/formats/palette/player_colors.h"

#include <charconv>

#include "common/log.h"
#include "common/text.h"

namespace veldrun {

namespace {

std::optional<int> channelValue(std::string_view text) {
  text = text::trim(text);
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be one number: "12a" stops before the end, while an empty text or
  // a number too large for int sets the error code.
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
    return std::nullopt;
  return value;
}

}  // namespace

CaseInsensitiveMap<Color> readRulesColors(const IniFile& rules) {
  const IniSection* section = rules.getSection("Colors");
  if (!section) throw PlayerColorError("Missing [Colors] section");
  CaseInsensitiveMap<Color> colors;
  for (const auto& [key, value] : section->entries()) {
    const std::string textValue = section->getString(key);
    // The parts are views, so textValue has to stay a named string that outlives them.
    std::vector<std::string_view> parts = text::split(textValue, ',');
    std::optional<int> hsv[3];
    // The size test comes first so that parts[0] to parts[2] are read only when they exist. All
    // three values are set once valid is true, which the dereferences below rely on.
    const bool valid = parts.size() == 3 && (hsv[0] = channelValue(parts[0])) &&
                       (hsv[1] = channelValue(parts[1])) && (hsv[2] = channelValue(parts[2]));
    if (!valid) {
      log::warn("Rules", "Invalid colour \"{}\" for [Colors] entry {}; skipped.", textValue, key);
      continue;
    }
    // Keys ignore case, so a later entry whose name differs only in case replaces the earlier
    // colour.
    colors.insertOrAssign(key, Color::fromHsv(*hsv[0], *hsv[1], *hsv[2]));
  }
  return colors;
}

std::vector<std::pair<std::string, Color>> getMultiplayerColors(const CaseInsensitiveMap<Color>& colors) {
  std::vector<std::pair<std::string, Color>> result;
  for (std::string_view name : kMultiplayerColorNames) {
    const Color* color = colors.find(name);
    if (!color) {
      throw PlayerColorError("Multiplayer color \"" + std::string(name) +
                             "\" does not exist in the rules [Colors] section.");
    }
    // The position in the result is the multiplayer slot, in the order of kMultiplayerColorNames.
    result.emplace_back(std::string(name), *color);
  }
  return result;
}

}  // namespace veldrun
