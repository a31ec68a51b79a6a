/*
 * Gives every content source the same name rules and INI lookups, built on the virtual calls that
 * each concrete source supplies. A lookup goes through findIni, and the two INI getters differ
 * only in how they treat an absent file: one throws, the other warns and carries on with an empty
 * INI. The line finder works apart from the INI parser: it scans raw text and tracks the current
 * section, so that explanations can point at a line of the file as written.
 */
#include "engine/rules/content/content_source.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/data/theater/theater_settings.h"
#include "engine/rules/rules_errors.h"

namespace veldrun::rules {

std::string ContentSource::fileNameVariant(std::string_view name) {
  return resolveCanonicalFile(profile(), name,
                              [this](std::string_view candidate) { return fileExists(candidate); });
}

std::vector<std::string> ContentSource::theaterIniNames() const {
  EngineType engine =
      profile().edition == GameEdition::YurisRevenge ? EngineType::YurisRevenge : EngineType::RedAlert2;
  std::vector<std::string> names;
  for (const TheaterSettings& theater : theaterTable(engine)) names.push_back(theater.theaterIni);
  return names;
}

std::string ContentSource::engineBaseFileName(std::string_view name) const {
  return veldrun::engineBaseFileName(profile().edition, name);
}

IniFile ContentSource::getRequiredIni(std::string_view name) {
  std::optional<IniFile> ini = findIni(name);
  if (!ini) {
    throw RulesError("Required INI file \"" + std::string(name) +
                     "\" is not available in the mounted resource layers.");
  }
  return std::move(*ini);
}

IniFile ContentSource::getIni(std::string_view name) {
  std::optional<IniFile> ini = findIni(name);
  if (!ini) {
    log::warn("Engine", "INI file \"{}\" not found, returning empty INI file", name);
    return IniFile();
  }
  return std::move(*ini);
}

namespace {

// A line's section name when it is a header "[name]" (a comment after the
// bracket allowed), else nothing.
std::optional<std::string_view> headerName(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  size_t close = line.find(']');
  // "[]" has its bracket at index 1 and is no header, so the current section goes on; "[ ]" is a
  // header whose name trims to nothing.
  if (close == std::string_view::npos || close == 1) return std::nullopt;
  return text::trim(line.substr(1, close - 1));
}

// The cleaned key of an entry line (quotes removed, cut at ';' or '#').
std::string_view entryKey(std::string_view line) {
  // Without an '=' find gives npos, so the whole line is taken as the key.
  std::string_view key = text::trim(line.substr(0, line.find('=')));
  if (key.size() >= 2 &&
      ((key.front() == '"' && key.back() == '"') || (key.front() == '\'' && key.back() == '\''))) {
    key = key.substr(1, key.size() - 2);
  }
  // The cut comes after the quotes are removed, so `Cost ; old = 5` yields `Cost`.
  return text::trim(key.substr(0, key.find_first_of(";#")));
}

}  // namespace

int findAssignmentLine(std::string_view text, std::string_view section, std::string_view key) {
  int found = 0;
  int number = 0;
  bool inSection = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text::trim(text.substr(start, end == std::string_view::npos ? end : end - start));
    ++number;
    if (std::optional<std::string_view> name = headerName(line)) {
      inSection = text::equalsIgnoreCase(*name, section);
    } else if (inSection && !line.empty() && line.front() != ';' && line.front() != '#' &&
               line.front() != '=') {
      std::string_view entry = entryKey(line);
      // An entry written "Key[]=" counts as an assignment of Key.
      if (text::endsWithIgnoreCase(entry, "[]")) entry.remove_suffix(2);
      if (text::equalsIgnoreCase(entry, key)) found = number;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return found;
}

}  // namespace veldrun::rules
