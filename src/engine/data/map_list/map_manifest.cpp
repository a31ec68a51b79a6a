/*
 * Builds map list entries from a section of a list file or from the raw bytes of a map, and turns
 * an entry into a displayed title. Both builders normalise the file name, store a label instead of
 * final text, and resolve game mode filters to ids through modesMatching. The label is looked up
 * only in getFullMapTitle, so a manifest does not depend on a string table.
 */
#include "engine/data/map_list/map_manifest.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/formats/map/map_fields.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

namespace {

bool isLabelCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// "GUI:Name" and "NOSTR:Title" are labels already; anything else is a literal title.
std::string labelFor(std::string_view description) {
  // At least one label character must precede the colon: "GUI:Name" stops at i = 3 and passes,
  // while ":x" (i = 0) and "Big Map: Two" (stopped by the space at 3) get the literal prefix.
  size_t i = 0;
  while (i < description.size() && isLabelCharacter(description[i])) ++i;
  if (i > 0 && i < description.size() && description[i] == ':') return std::string(description);
  return std::string(kLiteralLabelPrefix) + std::string(description);
}

// Walks the modes and not the filters, so a filter written twice adds its id once and an unknown
// one is dropped. With standard as 1 and teamgame as 2, "teamgame, Standard" gives {1, 2}.
std::vector<int> modesMatching(std::string_view filters, std::span<const MapGameMode> modes) {
  std::vector<std::string> wanted;
  for (std::string_view filter : text::split(filters, ','))
    wanted.push_back(text::toLowerAscii(text::trim(filter)));
  std::vector<int> ids;
  for (const MapGameMode& mode : modes) {
    std::string filter = text::toLowerAscii(mode.mapFilter);
    if (std::find(wanted.begin(), wanted.end(), filter) != wanted.end()) ids.push_back(mode.id);
  }
  return ids;
}

// The text of one section: from its header to the next line break that is
// directly followed by "[", or the end. Map files are large; the map list
// reads only these two small sections.
std::optional<std::string_view> cutSection(std::string_view text, std::string_view header) {
  size_t start = text.find(header);
  if (start == std::string_view::npos) return std::nullopt;
  size_t end = start;
  while (true) {
    end = text.find_first_of("\r\n", end);
    if (end == std::string_view::npos) return text.substr(start);
    // Passes the whole run of line breaks, so blank lines before the next header are left out: in
    // "[Basic]\r\nName=A\r\n\r\n[Map]" the cut ends right after "Name=A".
    size_t next = end;
    while (next < text.size() && (text[next] == '\r' || text[next] == '\n')) ++next;
    if (next < text.size() && text[next] == '[') return text.substr(start, end - start);
    // Continuing past the run makes each round advance. If the text ends in line breaks, the next
    // search finds nothing and the rest is returned.
    end = next;
  }
}

std::string_view leafWithoutExtension(std::string_view path) {
  std::string_view leaf = gamePathLeaf(path);
  size_t dot = leaf.rfind('.');
  return dot == std::string_view::npos ? leaf : leaf.substr(0, dot);
}

// "(4)", "(2-6)" and their full-width forms at either end of the title.
bool hasPlayerCount(std::string_view title) {
  // The full-width brackets take three bytes each in UTF-8, so the offsets below come from
  // open.size() and close.size(), not from a fixed 1.
  static constexpr std::string_view kOpen[] = {"(", "\xEF\xBC\x88"};
  static constexpr std::string_view kClose[] = {")", "\xEF\xBC\x89"};
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // The length of a count ("4" or "2-6") at the start of `s`, or 0.
  auto countAt = [&](std::string_view s) -> size_t {
    if (s.empty() || !isDigit(s[0])) return 0;
    // Only single digits are understood. "(10)" is not taken as a count, because the character
    // after the 1 must be a closing bracket.
    return s.size() >= 3 && s[1] == '-' && isDigit(s[2]) ? 3 : 1;
  };
  for (std::string_view open : kOpen) {
    // Each opening form is paired with each closing form, so a title that mixes plain and
    // full-width brackets matches too.
    for (std::string_view close : kClose) {
      if (title.starts_with(open)) {
        std::string_view rest = title.substr(open.size());
        size_t count = countAt(rest);
        if (count && rest.substr(count).starts_with(close)) return true;
      }
      // The end is tested by length, 1 for "4" and 3 for "2-6". For "Duel (2-6)" length 3 gives a
      // tail of 5 bytes, and the candidate is "(2-6)".
      for (size_t length : {size_t{1}, size_t{3}}) {
        size_t tail = open.size() + length + close.size();
        if (title.size() < tail || !title.ends_with(close)) continue;
        std::string_view candidate = title.substr(title.size() - tail);
        if (candidate.starts_with(open) && countAt(candidate.substr(open.size())) == length) return true;
      }
    }
  }
  return false;
}

}  // namespace

MapManifest MapManifest::fromIni(const IniSection& section, std::span<const MapGameMode> modes) {
  MapManifest manifest;
  std::string file = section.getString("File");
  // Used when the section has no File value: [Arena] stands for "arena.map".
  std::string fallback = text::toLowerAscii(section.name()) + ".map";
  std::optional<std::string> name = tryNormalizeGamePath(file.empty() ? fallback : file);
  if (!name) throw MapListError("Invalid map file name " + quotedName(file.empty() ? fallback : file));
  manifest.fileName = *name;
  manifest.uiName = labelFor(section.getString("Description"));
  manifest.maxSlots = num::saturatingCast<int>(section.getNumber("MaxPlayers"));
  // Entries from a list file count as official without a key being read for it.
  manifest.official = true;
  // GameModes wins whenever the key is present, even with an empty value; GameMode is read only in
  // its absence.
  std::string filters =
      section.has("GameModes") ? section.getString("GameModes") : section.getString("GameMode");
  manifest.gameModes = modesMatching(filters, modes);
  return manifest;
}

MapManifest MapManifest::fromMapFile(const VirtualFile& file, std::span<const MapGameMode> modes) {
  std::span<const uint8_t> bytes = file.getBytes();
  // A view over the file's own bytes, as are the sections cut from it, so the file's data must
  // stay in place while they are parsed.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::optional<std::string_view> basicText = cutSection(text, "[Basic]");
  if (!basicText)
    throw MapListError("Map " + quotedName(file.filename()) + " is missing the [Basic] section content");
  IniFile basicIni(*basicText);
  const IniSection* basic = basicIni.getSection("Basic");
  if (!basic)
    throw MapListError("Map " + quotedName(file.filename()) +
                       " is missing the [Basic] section after parsing");

  MapManifest manifest;
  manifest.fileName = normalizeGamePath(file.filename());
  std::string title = basic->getString("Name");
  // The prefix is added without the check in labelFor, so a map named "GUI:X" keeps that as its
  // literal title and is not taken for a label. An untitled map shows its file name without folder
  // and extension.
  manifest.uiName = std::string(kLiteralLabelPrefix) +
                    (title.empty() ? std::string(leafWithoutExtension(manifest.fileName)) : title);
  if (std::optional<std::string_view> waypointText = cutSection(text, "[Waypoints]")) {
    IniFile waypoints(*waypointText);
    if (const IniSection* section = waypoints.getSection("Waypoints")) {
      for (const auto& [key, value] : section->entries()) {
        std::optional<int> number = map_fields::parseInteger(key);
        // Each numeric key below 8 adds one slot: keys 0, 1, 2 and 98 give maxSlots 3. Without a
        // [Waypoints] section the count stays 0.
        if (number && *number < 8) ++manifest.maxSlots;
      }
    }
  }
  manifest.official = basic->getBool("Official", false);
  // A map that names no game mode is filed under "standard".
  manifest.gameModes = modesMatching(basic->getString("GameMode", "standard"), modes);
  return manifest;
}

std::string MapManifest::getFullMapTitle(const Strings& strings) const {
  std::string title = strings.get(uiName);
  if (hasPlayerCount(title)) return title;
  // The lower bound is fixed at 2: maxSlots 4 gives " (2-4)", while 0, 1 and 2 all give " (2)".
  title += " (2";
  if (maxSlots > 2) {
    title += '-';
    title += std::to_string(maxSlots);
  }
  title += ')';
  return title;
}

}  // namespace veldrun
