/*
 * Holds the conversions that table rows call to turn INI text into member values, and the JSON
 * rendering used by dumps. A row passes a converter the section, the key and the member's current
 * value, then stores what comes back, so returning `current` leaves the default in place.
 * Functions directly in `convert` read through the section's getters or the shared name rules;
 * those in `convert::extension` use the extension helpers. In a dump, `fieldJson` renders the
 * member and `jsonSlot` finds where it goes.
 */
#include "engine/rules/field_table.h"

#include <cmath>

#include "engine/rules/objects/object_rules.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

// JSON has no literal for infinity or NaN and the library would write null, which is also how
// unset optionals appear, so they become strings here.
nlohmann::json numberJson(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

nlohmann::json fieldJson(const Color& colour) {
  return nlohmann::json::array({colour.r, colour.g, colour.b});
}

nlohmann::json fieldJson(const std::vector<Color>& colours) {
  nlohmann::json out = nlohmann::json::array();
  for (const Color& colour : colours) out.push_back(fieldJson(colour));
  return out;
}

// Descends one object per dot and returns a reference to write through. Indexing a null value
// turns it into an object, so parents need not exist: "hover.bob" steps into out["hover"], then
// returns its "bob" slot.
nlohmann::json& jsonSlot(nlohmann::json& out, std::string_view field) {
  nlohmann::json* slot = &out;
  size_t dot;
  while ((dot = field.find('.')) != std::string_view::npos) {
    slot = &(*slot)[std::string(field.substr(0, dot))];
    field.remove_prefix(dot + 1);
  }
  return (*slot)[std::string(field)];
}

namespace convert {

bool boolean(const IniSection& s, std::string_view key, bool current) {
  return s.getBool(key, current);
}

double number(const IniSection& s, std::string_view key, double current) {
  return s.getNumber(key, current);
}

double fixed(const IniSection& s, std::string_view key, double current) {
  return s.getFixed(key, current);
}

// Rounds towards minus infinity, so 2.7 gives 2 and -0.5 gives -1.
double floored(const IniSection& s, std::string_view key, double current) {
  return std::floor(s.getNumber(key, current));
}

std::optional<double> optionalNumber(const IniSection& s, std::string_view key,
                                     const std::optional<double>& current) {
  // An absent key keeps an unset optional unset; a present one yields a set value, with 0 as the
  // getter's fallback if there was none.
  if (!s.has(key)) return current;
  return s.getNumber(key, current.value_or(0));
}

std::string text(const IniSection& s, std::string_view key, const std::string& current) {
  return s.getString(key, current);
}

std::vector<std::string> list(const IniSection& s, std::string_view key,
                              const std::vector<std::string>& current) {
  return s.getArray(key, current);
}

std::vector<double> numbers(const IniSection& s, std::string_view key, const std::vector<double>& current) {
  return s.getNumberArray(key, current);
}

// Ignores the current value, so a written key replaces the default even when it names no weapon.
// Without `rules::` the name would find this function itself.
std::string weaponName(const IniSection& s, std::string_view key, const std::string&) {
  return rules::weaponName(s, key);
}

std::string typeName(const IniSection& s, std::string_view key, const std::string&) {
  return rules::typeName(s, key);
}

// `current` is already in degrees per tick, so it bypasses the conversion; as the getter's
// fallback it would be scaled twice. A value of 64 gives 90.
double rotation(const IniSection& s, std::string_view key, double current) {
  return s.has(key) ? iniRotToDegsPerTick(s.getNumber(key, 0)) : current;
}

namespace extension {

bool boolean(const IniSection& s, std::string_view key, bool current) {
  return extensionBool(s, key, current);
}

double number(const IniSection& s, std::string_view key, double current) {
  return extensionNumber(s, key, current);
}

std::optional<double> optionalNumber(const IniSection& s, std::string_view key,
                                     const std::optional<double>& current) {
  std::optional<double> value = extensionNumber(s, key);
  return value ? value : current;
}

int64_t integer(const IniSection& s, std::string_view key, int64_t current) {
  return extensionInteger(s, key, current);
}

std::optional<bool> optionalBool(const IniSection& s, std::string_view key,
                                 const std::optional<bool>& current) {
  std::optional<bool> value = extensionBool(s, key);
  return value ? value : current;
}

bool boolOrNumber(const IniSection& s, std::string_view key, bool current) {
  return extensionBoolOrNumber(s, key).value_or(current);
}

std::optional<bool> optionalBoolOrNumber(const IniSection& s, std::string_view key,
                                         const std::optional<bool>& current) {
  std::optional<bool> value = extensionBoolOrNumber(s, key);
  return value ? value : current;
}

std::string text(const IniSection& s, std::string_view key, const std::string& current) {
  return extensionText(s, key).value_or(current);
}

std::optional<std::string> optionalText(const IniSection& s, std::string_view key,
                                        const std::optional<std::string>&) {
  return extensionName(s, key, false);
}

std::optional<std::string> optionalName(const IniSection& s, std::string_view key,
                                        const std::optional<std::string>&) {
  return extensionName(s, key, true);
}

std::vector<std::string> list(const IniSection& s, std::string_view key, const std::vector<std::string>&) {
  return extensionList(s, key, false);
}

std::vector<std::string> distinctList(const IniSection& s, std::string_view key,
                                      const std::vector<std::string>&) {
  return extensionList(s, key, true);
}

}  // namespace extension
}  // namespace convert

}  // namespace veldrun::rules
