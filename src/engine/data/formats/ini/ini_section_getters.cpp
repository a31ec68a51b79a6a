// The typed getters of IniSection and their warnings.
#include <optional>

#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_section.h"
#include "engine/data/formats/ini/ini_value_rules.h"

namespace veldrun {

namespace {

// The format string is checked against the argument types when compiling, so placeholders and
// arguments must be changed together.
template <typename... Args>
void warnIn(const std::string& section, fmt::format_string<Args...> format, Args&&... args) {
  log::warn("IniSection: " + section, format, std::forward<Args>(args)...);
}

// The result points into the caller's table and is valid as long as that table is. When several
// names match, the first one in table order wins.
const IniEnumMember* findMember(IniEnumTable members, std::string_view name, bool caseInsensitive) {
  for (const IniEnumMember& member : members) {
    if (caseInsensitive ? text::equalsIgnoreCase(member.name, name) : member.name == name) return &member;
  }
  return nullptr;
}

// Parses every element of the list rule with `parse`; the first bad element
// (reported by `warnEmpty` / `warnInvalid`) makes the whole list invalid.
template <typename T, typename Parse, typename WarnEmpty, typename WarnInvalid>
std::optional<std::vector<T>> parseTypedList(std::string_view text, Parse parse, WarnEmpty warnEmpty,
                                             WarnInvalid warnInvalid) {
  // The elements are views rather than copies, so the text must outlive this call's loop.
  std::vector<std::string_view> elements = ini::splitListText(text);
  // Having no elements is not an error: neither callback runs, and the caller falls back to its
  // default without a warning.
  if (elements.empty()) return std::nullopt;
  std::vector<T> values;
  values.reserve(elements.size());
  for (std::string_view element : elements) {
    if (element.empty()) {
      warnEmpty();
      // Values parsed so far are dropped too, so a caller gets either the complete list or
      // nothing.
      return std::nullopt;
    }
    std::optional<T> value = parse(element);
    if (!value) {
      warnInvalid(element);
      return std::nullopt;
    }
    values.push_back(*value);
  }
  return values;
}

}  // namespace

// The view refers to the string stored in the entry, so it must not be kept across a change to
// that entry. A missing key and a list both give an empty view, which callers cannot tell apart.
std::string_view IniSection::textOf(std::string_view key) const {
  const IniValue* value = entries_.find(key);
  if (!value) return {};
  const auto* plain = std::get_if<std::string>(value);
  return plain ? std::string_view(*plain) : std::string_view();
}

std::string IniSection::getString(std::string_view key, std::string_view defaultValue) const {
  // Looks the entry up directly instead of through textOf, because a key that is present with
  // empty text must return that empty text and not the default. The text is returned untrimmed.
  const IniValue* value = entries_.find(key);
  const auto* plain = value ? std::get_if<std::string>(value) : nullptr;
  return plain ? *plain : std::string(defaultValue);
}

double IniSection::getNumber(std::string_view key, double defaultValue) const {
  std::string_view value = textOf(key);
  // Blank text counts as unset and gives the default silently; only text that fails to parse is
  // logged.
  if (text::trim(value).empty()) return defaultValue;
  if (std::optional<double> number = ini::parseNumberText(value)) return *number;
  warnIn(name_, "Invalid value for key \"{}\". \"{}\" is not a valid number or percentage string.", key,
         value);
  return defaultValue;
}

double IniSection::getFixed(std::string_view key, double defaultValue) const {
  // The default is passed through toFixedPrecision as well, so the result has that precision
  // whether or not the key was present.
  return ini::toFixedPrecision(getNumber(key, defaultValue));
}

bool IniSection::getBool(std::string_view key, bool defaultValue) const {
  // Trimming and lowering come first, so " Yes " compares as "yes". A missing key or a list
  // becomes empty text, matches neither group and gives the default.
  std::string value = text::toLowerAscii(text::trim(textOf(key)));
  if (value == "yes" || value == "1" || value == "true" || value == "on") return true;
  if (value == "no" || value == "0" || value == "false" || value == "off") return false;
  return defaultValue;
}

IniList IniSection::getKeyArray(std::string_view key, IniList defaultValue) const {
  const IniValue* value = entries_.find(key);
  // Accepts only a value built as a list; plain text under the key gives the default. getArray is
  // the counterpart: it splits plain text and treats a stored list as absent.
  const auto* list = value ? std::get_if<IniList>(value) : nullptr;
  return list ? *list : defaultValue;
}

IniList IniSection::getArray(std::string_view key, IniList defaultValue) const {
  std::vector<std::string_view> elements = ini::splitListText(textOf(key));
  if (elements.empty()) return defaultValue;
  // Copies each view into its own string, so the result does not depend on the section staying
  // unchanged.
  return IniList(elements.begin(), elements.end());
}

std::vector<double> IniSection::getNumberArray(std::string_view key, std::vector<double> defaultValue) const {
  std::string_view text = textOf(key);
  // The callbacks capture locals by reference, which works because they run only during this call.
  // At most one warning is logged, since parsing stops at the first bad element: the elements 1,
  // x, 3 give the default, not 1 and 3.
  std::optional<std::vector<double>> values = parseTypedList<double>(
      text, ini::parseNumberText,
      [&] {
        warnIn(name_, "Invalid empty value in array for key \"{}\". Original string: \"{}\"", key, text);
      },
      [&](std::string_view element) {
        warnIn(name_,
               "Invalid value in array for key \"{}\". \"{}\" is not a valid number. Original string: \"{}\"",
               key, element, text);
      });
  return values ? *values : defaultValue;
}

std::vector<double> IniSection::getFixedArray(std::string_view key, std::vector<double> defaultValue) const {
  std::vector<double> values = getNumberArray(key, std::move(defaultValue));
  // Runs after the fallback has been chosen, so the default's elements are converted too.
  for (double& value : values) value = ini::toFixedPrecision(value);
  return values;
}

int IniSection::getEnumValue(std::string_view key, int defaultValue, IniEnumTable members,
                             IniEnumOptions options) const {
  std::string_view value = textOf(key);
  std::string_view name = text::trim(value);
  if (name.empty()) return defaultValue;
  // The first matching alias replaces the name once; its target is not looked up among the aliases
  // again and must itself be a member name. Only name changes, so the warning below still quotes
  // the text as stored.
  for (const auto& [alias, target] : options.aliases) {
    if (options.caseInsensitive ? text::equalsIgnoreCase(alias, name) : alias == name) {
      name = target;
      break;
    }
  }
  if (const IniEnumMember* member = findMember(members, name, options.caseInsensitive)) return member->value;
  warnIn(name_, "Invalid value for key \"{}\". \"{}\" is not an accepted enum value.", key, value);
  return defaultValue;
}

int IniSection::getEnumNumericValue(std::string_view key, int defaultValue, IniEnumTable members) const {
  std::string_view value = textOf(key);
  std::string_view name = text::trim(value);
  if (name.empty()) return defaultValue;
  // Names are tried before numbers and must match in case.
  if (const IniEnumMember* member = findMember(members, name, false)) return member->value;
  if (std::optional<double> number = num::parseNumber(name)) {
    for (const IniEnumMember& member : members) {
      // The comparison is made in double, so a fraction such as 2.5 matches no member instead of
      // being cut to 2.
      if (member.value == *number) return member.value;
    }
  }
  warnIn(name_, "Invalid value for key \"{}\". \"{}\" is not an accepted numeric enum value.", key, value);
  return defaultValue;
}

std::vector<int> IniSection::getEnumValueArray(std::string_view key, std::vector<int> defaultValue,
                                               IniEnumTable members, bool caseInsensitive) const {
  std::string_view text = textOf(key);
  std::optional<std::vector<int>> values = parseTypedList<int>(
      text,
      [&](std::string_view element) -> std::optional<int> {
        // Only names are accepted here: the decimal value of a member is invalid, unlike in
        // getEnumNumericValue, and there are no aliases.
        const IniEnumMember* member = findMember(members, element, caseInsensitive);
        return member ? std::optional<int>(member->value) : std::nullopt;
      },
      [&] {
        warnIn(name_, "Invalid empty value in enum array for key \"{}\". Original string: \"{}\"", key, text);
      },
      [&](std::string_view element) {
        warnIn(name_, "Invalid value \"{}\" in enum array for key \"{}\". Original: \"{}\"", element, key,
               text);
      });
  return values ? *values : defaultValue;
}

}  // namespace veldrun
