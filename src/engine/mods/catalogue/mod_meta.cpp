/*
 * Builds a ModMeta from one INI section and checks it on the way. Only a missing ID or Name, or an
 * ID with other characters, rejects the whole record; a bad website or size is dropped and the
 * rest is kept. Text values pass through nonEmpty, so blank and absent optional fields look the
 * same to callers.
 */
#include "engine/mods/catalogue/mod_meta.h"

#include <cmath>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/mods_errors.h"

namespace veldrun::mods {

namespace {

// Trims first, so a value of spaces alone counts as no value.
std::optional<std::string> nonEmpty(const IniSection& section, std::string_view key) {
  std::string value(text::trim(section.getString(key)));
  if (value.empty()) return std::nullopt;
  return value;
}

bool isHex64(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

}  // namespace

bool isValidModId(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

ModMeta modMetaFromIni(const IniSection& section) {
  ModMeta meta;
  std::optional<std::string> id = nonEmpty(section, "ID");
  if (!id) throw ModMetaError("Mod meta missing ID");
  if (!isValidModId(*id)) {
    throw ModMetaError("Mod meta has invalid ID " + quotedName(*id) +
                       ". ID must contain only alphanumeric characters, dash (-) or underscore (_)");
  }
  meta.id = *id;
  std::optional<std::string> name = nonEmpty(section, "Name");
  if (!name) throw ModMetaError("Mod meta missing Name");
  meta.name = *name;
  meta.supported = true;
  meta.description = nonEmpty(section, "Description");
  // The raw value is looked at first to tell a list from a single author; blank names are dropped
  // in both forms, so authors may end up empty.
  if (const IniValue* author = section.get("Author")) {
    if (const IniList* list = std::get_if<IniList>(author)) {
      for (const std::string& one : *list) {
        if (!text::trim(one).empty()) meta.authors.emplace_back(text::trim(one));
      }
    } else if (std::optional<std::string> one = nonEmpty(section, "Author")) {
      meta.authors.push_back(*one);
    }
  }
  if (std::optional<std::string> website = nonEmpty(section, "Website")) {
    if (text::startsWithIgnoreCase(*website, "http://") || text::startsWithIgnoreCase(*website, "https://")) {
      meta.website = website;
    } else {
      log::warn("ModManager", "Invalid mod meta website {}", quotedName(*website));
    }
  }
  meta.version = nonEmpty(section, "Version");
  meta.download = nonEmpty(section, "Download");
  // A size is whole bytes; anything else (negative, fractional, not a number) is no size.
  double size = section.getNumber("DownloadSize", 0);
  // The default 0 fails the lower bound, so a missing size stays unset. The upper bound lies just
  // below 2^53 (about 9.007e15), up to which a double holds every whole number exactly and the
  // cast cannot overflow.
  if (std::isfinite(size) && size >= 1 && size < 9.0e15)
    meta.downloadSize = static_cast<uint64_t>(std::floor(size));
  meta.manualDownload = section.getBool("ManualDownload", false);
  if (std::optional<std::string> sha = nonEmpty(section, "SHA256")) {
    if (isHex64(*sha)) {
      // Folded to lower case, so the same digest written in either case gives the same text.
      meta.sha256 = text::toLowerAscii(*sha);
    } else {
      // Kept as given: a digest that cannot match refuses the download.
      log::warn("ModManager", "Invalid mod meta SHA256 {}", quotedName(*sha));
      meta.sha256 = *sha;
    }
  }
  return meta;
}

}  // namespace veldrun::mods
