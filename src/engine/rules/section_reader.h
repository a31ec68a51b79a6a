// How the rules records read one INI section: the typed getters of the INI
// model plus the rules' own value rules (weapon names, type names, clamps,
// overflow-checked integers) and the extension dialect's parsing rules.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

class SectionReader {
 public:
  explicit SectionReader(const IniSection& section) : section_(section) {}

  const IniSection& section() const { return section_; }
  const std::string& name() const;
  bool has(std::string_view key) const;

  // The getters of the INI model (their defaults and warnings).
  std::string string(std::string_view key, std::string_view fallback = {}) const;
  double number(std::string_view key, double fallback = 0) const;
  double fixed(std::string_view key, double fallback = 0) const;
  bool boolean(std::string_view key, bool fallback = false) const;
  std::vector<std::string> list(std::string_view key) const;
  std::vector<double> numbers(std::string_view key) const;

  // A member name, compared case-insensitively when asked; else the fallback
  // with the INI model's warning.
  template <class E>
  E enumeration(std::string_view key, E fallback, bool ignoreCase) const {
    std::optional<std::string> text = enumText(key);
    if (!text) return fallback;
    if (std::optional<E> value = enumFromName<E>(*text, ignoreCase)) return *value;
    warnInvalidEnum(key, *text, false);
    return fallback;
  }
  // A member name or the number of a member.
  template <class E>
  E enumerationOrNumber(std::string_view key, E fallback) const {
    std::optional<std::string> text = enumText(key);
    if (!text) return fallback;
    if (std::optional<E> value = enumFromName<E>(*text, false)) return *value;
    if (std::optional<int64_t> number = parseInteger(*text)) {
      for (const EnumMember<E>& member : enumMembers<E>()) {
        if (static_cast<int64_t>(member.value) == *number) return member.value;
      }
    }
    warnInvalidEnum(key, *text, true);
    return fallback;
  }

  // The weapon-name rule: empty or "none" (any case) means no weapon ("").
  std::string weaponName(std::string_view key) const;
  // A type name where empty or "none" (any case) means none ("").
  std::string typeName(std::string_view key) const;

  // Entries in section order; a list value is given by its elements.
  void forEachEntry(const std::function<void(const std::string& key, std::string_view text)>& visit) const;

  // The extension dialect: keys trimmed and case-insensitive, a list value
  // counts by its first element, booleans yes/true/1/on and no/false/0/off,
  // numbers with an optional trailing "%", unreadable text giving the default.
  std::optional<std::string> extensionText(std::string_view key) const;
  bool extensionBool(std::string_view key, bool fallback) const;
  double extensionNumber(std::string_view key, double fallback) const;
  std::optional<double> extensionNumber(std::string_view key) const;
  std::optional<int64_t> extensionInteger(std::string_view key) const;
  // Comma-separated, trimmed, empty entries dropped; optionally without
  // case-insensitive duplicates (the first spelling kept).
  std::vector<std::string> extensionList(std::string_view key, bool dropDuplicates) const;

 private:
  std::optional<std::string> enumText(std::string_view key) const;
  void warnInvalidEnum(std::string_view key, std::string_view text, bool numeric) const;

  const IniSection& section_;
};

// A whole decimal integer with optional sign, or nullopt (also when it does
// not fit into 64 bits).
std::optional<int64_t> parseInteger(std::string_view text);
// A key made of `prefix` and then only decimal digits gives that number
// (compared case-insensitively; nullopt on overflow or any other character).
std::optional<int64_t> numberAfterPrefix(std::string_view key, std::string_view prefix);

// The extension dialect on a bare text.
std::optional<bool> parseExtensionBool(std::string_view text);
std::optional<double> parseExtensionNumber(std::string_view text);

// "none" (any case), after trimming, or empty.
bool isNoneOrEmpty(std::string_view text);

}  // namespace veldrun::rules
