/*
 * Turns the raw values of an INI section into names, numbers, booleans and lists without throwing
 * for unreadable text. The functions for the extension dialect are layered: extensionText fetches
 * and trims the text, a parse function reads it and returns nullopt when it cannot, and the
 * overloads with a fallback replace that nullopt. An absent key and an unreadable one therefore
 * end in the same fallback. The functions hold no state, so the order of calls does not matter.
 */
#include "engine/rules/rules_values.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "common/ordered_map.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"

namespace veldrun::rules {

bool isNoneOrEmpty(std::string_view text) {
  std::string_view trimmed = text::trim(text);
  return trimmed.empty() || text::equalsIgnoreCase(trimmed, "none");
}

std::string weaponName(const IniSection& section, std::string_view key) {
  std::string value = section.getString(key);
  // Trimming serves the test only; a real name is returned just as getString gave it.
  return isNoneOrEmpty(value) ? std::string() : value;
}

std::string typeName(const IniSection& section, std::string_view key) {
  // Shares the weapon rule, so a change to weaponName also changes how type names are read.
  return weaponName(section, key);
}

std::vector<std::string> upperCaseList(const IniSection& section, std::string_view key) {
  std::vector<std::string> names;
  for (const std::string& name : section.getArray(key)) {
    std::string_view trimmed = text::trim(name);
    if (!trimmed.empty()) names.push_back(text::toUpperAscii(trimmed));
  }
  return names;
}

std::optional<int64_t> parseInteger(std::string_view text) {
  std::string_view trimmed = text::trim(text);
  // std::from_chars accepts a leading minus but no plus, so the plus is taken off first: "+5"
  // reads as 5. A lone "+" leaves nothing and is rejected by the next check.
  if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
  if (trimmed.empty()) return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // Both checks are needed. A number too large for 64 bits sets the error, while "12abc" parses
  // without one and is caught only because the end stops at the "a".
  if (error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
  return value;
}

std::optional<int64_t> numberAfterPrefix(std::string_view key, std::string_view prefix) {
  // A key no longer than the prefix has no digits to read, so the bare prefix is rejected here.
  if (key.size() <= prefix.size() || !text::startsWithIgnoreCase(key, prefix)) return std::nullopt;
  std::string_view digits = key.substr(prefix.size());
  // parseInteger alone would also take a sign or surrounding spaces; this check keeps a key such
  // as "Weapon+3" from counting as number 3 of "Weapon".
  if (!ini::isAllDigits(digits)) return std::nullopt;
  return parseInteger(digits);
}

std::optional<std::string> extensionText(const IniSection& section, std::string_view key) {
  const IniValue* value = section.get(key);
  // Absence gives nullopt, while a present but empty value or list gives an empty string.
  // extensionName relies on this text and folds both cases into unset.
  if (!value) return std::nullopt;
  if (const auto* plain = std::get_if<std::string>(value)) return std::string(text::trim(*plain));
  const auto& list = std::get<IniList>(*value);
  if (list.empty()) return std::string();
  return std::string(text::trim(list.front()));
}

std::optional<std::string> extensionName(const IniSection& section, std::string_view key, bool noneIsUnset) {
  std::optional<std::string> value = extensionText(section, key);
  if (!value || value->empty()) return std::nullopt;
  if (noneIsUnset && text::equalsIgnoreCase(*value, "none")) return std::nullopt;
  return value;
}

std::optional<bool> parseExtensionBool(std::string_view text) {
  std::string lower = text::toLowerAscii(text::trim(text));
  if (lower == "yes" || lower == "true" || lower == "1" || lower == "on") return true;
  if (lower == "no" || lower == "false" || lower == "0" || lower == "off") return false;
  return std::nullopt;
}

std::optional<double> parseExtensionNumber(std::string_view text) {
  std::optional<double> number = ini::parseNumberText(text);
  // Infinity and NaN are refused here, so callers can compare and scale the result without testing
  // for them.
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

std::optional<int64_t> parseExtensionInteger(std::string_view text) {
  return parseInteger(text);
}

std::optional<bool> extensionBool(const IniSection& section, std::string_view key) {
  std::optional<std::string> value = extensionText(section, key);
  return value ? parseExtensionBool(*value) : std::nullopt;
}

std::optional<bool> extensionBoolOrNumber(const IniSection& section, std::string_view key) {
  std::optional<std::string> value = extensionText(section, key);
  if (!value) return std::nullopt;
  // The boolean reading goes first and settles "1" and "0". Other numbers fall through: "2" gives
  // true, "0.0" gives false, and "maybe" gives nullopt.
  if (std::optional<bool> flag = parseExtensionBool(*value)) return flag;
  if (std::optional<double> number = parseExtensionNumber(*value)) return *number != 0;
  return std::nullopt;
}

bool extensionBool(const IniSection& section, std::string_view key, bool fallback) {
  return extensionBool(section, key).value_or(fallback);
}

std::optional<double> extensionNumber(const IniSection& section, std::string_view key) {
  std::optional<std::string> value = extensionText(section, key);
  return value ? parseExtensionNumber(*value) : std::nullopt;
}

double extensionNumber(const IniSection& section, std::string_view key, double fallback) {
  return extensionNumber(section, key).value_or(fallback);
}

std::optional<int64_t> extensionInteger(const IniSection& section, std::string_view key) {
  std::optional<std::string> value = extensionText(section, key);
  return value ? parseExtensionInteger(*value) : std::nullopt;
}

int64_t extensionInteger(const IniSection& section, std::string_view key, int64_t fallback) {
  return extensionInteger(section, key).value_or(fallback);
}

double extensionFraction(const IniSection& section, std::string_view key, double fallback) {
  std::optional<double> value = extensionNumber(section, key);
  // A value outside the range is replaced and not clamped: "50%" gives 0.5, but "150%" reads as
  // 1.5 and returns the fallback.
  return value && *value >= 0 && *value <= 1 ? *value : fallback;
}

std::vector<std::string> extensionList(const IniSection& section, std::string_view key, bool dropDuplicates) {
  std::vector<std::string> items;
  std::optional<std::string> value = extensionText(section, key);
  if (!value) return items;
  CaseInsensitiveSet seen;
  // The pieces are views into the local text, so each one kept is copied into the result before
  // that text goes away.
  for (std::string_view item : text::split(*value, ',')) {
    std::string_view trimmed = text::trim(item);
    if (trimmed.empty()) continue;
    // The set is touched only when duplicates are to be dropped. A failed insert means that the
    // name was seen before in some casing, so "Tank,TANK" keeps just "Tank".
    if (dropDuplicates && !seen.insert(std::string(trimmed))) continue;
    items.emplace_back(trimmed);
  }
  return items;
}

std::vector<int64_t> extensionIntegerList(const IniSection& section, std::string_view key) {
  std::vector<int64_t> numbers;
  // Repeated numbers are kept. An unreadable entry leaves no gap, so "1,x,3" gives 1 and 3, and
  // positions in the result need not match positions in the text.
  for (const std::string& item : extensionList(section, key, false)) {
    if (std::optional<int64_t> number = parseInteger(item)) numbers.push_back(*number);
  }
  return numbers;
}

bool hasAnyKey(const IniSection& section, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    if (section.has(key)) return true;
  }
  return false;
}

bool hasKeyWithPrefix(const IniSection& section, std::string_view prefix) {
  // Walks all entries, since a prefix cannot be looked up directly; an empty prefix matches the
  // first key there is.
  for (const auto& [key, value] : section.entries()) {
    if (text::startsWithIgnoreCase(key, prefix)) return true;
  }
  return false;
}

int64_t truncateToInteger(double value) {
  // A plain cast of a double outside the 64-bit range is undefined behavior in C++. The saturating
  // cast gives the nearest limit instead, so 1e30 becomes the largest int64_t.
  return num::saturatingCast<int64_t>(value);
}

double clampNumber(double value, double low, double high) {
  // NaN compares false with both bounds and would pass through the next line unchanged, so it is
  // mapped to the low bound first.
  if (std::isnan(value)) return low;
  return value < low ? low : (value > high ? high : value);
}

}  // namespace veldrun::rules
