/*
 * Picks the palette an object is drawn with. The fixed kinds map straight to palettes the theater
 * already holds, while a custom name is first expanded into candidate file names, which are then
 * tried in order through the theater's lookup. The first candidate that yields a palette wins, and
 * running out of candidates throws.
 */
#include "engine/data/theater/theater.h"

#include "common/text.h"

namespace veldrun {

std::vector<std::string> customPaletteCandidates(std::string_view name, std::string_view extension) {
  std::string_view trimmed = text::trim(name);
  if (trimmed.empty()) return {};
  while (!trimmed.empty() && trimmed.front() == '.') trimmed.remove_prefix(1);
  std::string resolved(trimmed);
  // Drops the dot and keeps at most three letters, so ".tem" gives "tem".
  const std::string_view letters = extension.substr(extension.starts_with('.') ? 1 : 0, 3);
  // Only the first "~~~" is filled in: "foo~~~.pal" with ".sno" becomes "foosno.pal".
  if (const size_t at = resolved.find("~~~"); at != std::string::npos) resolved.replace(at, 3, letters);
  // Any casing is folded to lowercase "lib", because getPalette compares the candidate exactly.
  if (text::equalsIgnoreCase(resolved, "lib")) return {"lib"};
  if (text::endsWithIgnoreCase(resolved, ".pal")) return {resolved};
  // The theater's own file goes first: "foo" with ".tem" tries "footem.pal", then "foo.pal".
  std::vector<std::string> candidates = {resolved + std::string(letters) + ".pal", resolved + ".pal"};
  if (text::equalsIgnoreCase(candidates[0], candidates[1])) candidates.pop_back();
  return candidates;
}

std::shared_ptr<const Palette> Theater::getPalette(PaletteType type,
                                                   std::optional<std::string_view> customName) const {
  switch (type) {
    case PaletteType::Unit:
      return unitPalette;
    case PaletteType::Overlay:
      return overlayPalette;
    case PaletteType::Anim:
      return animPalette;
    case PaletteType::Custom: {
      if (!customName) throw TheaterError("Custom palette name required for PaletteType.Custom");
      for (const std::string& candidate : customPaletteCandidates(*customName, settings.extension)) {
        if (candidate == "lib") return libPalette;
        // An unset lookup counts as a miss, so the call ends in the "not found" error below.
        if (std::shared_ptr<const Palette> palette = palettes ? palettes(candidate) : nullptr) return palette;
      }
      throw TheaterError("Custom palette \"" + std::string(*customName) + "\" not found");
    }
    case PaletteType::None:
    case PaletteType::Iso:
    case PaletteType::Default:
      return isoPalette;
  }
  return isoPalette;
}

}  // namespace veldrun
