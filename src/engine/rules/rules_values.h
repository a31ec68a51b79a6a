// Value rules the rules records add to the INI getters: weapon and type
// names, overflow-checked integers, numbered keys, and the extension
// dialect's own parsing of booleans, numbers, texts and lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::rules {

// "none" (any case) after trimming, or empty.
bool isNoneOrEmpty(std::string_view text);
// The weapon-name rule: empty or "none" (any case) means no weapon ("").
std::string weaponName(const IniSection& section, std::string_view key);
// A type name where empty or "none" (any case) means none ("").
std::string typeName(const IniSection& section, std::string_view key);
// The list trimmed and upper-cased, empty names dropped.
std::vector<std::string> upperCaseList(const IniSection& section, std::string_view key);

// A whole decimal integer with optional sign and surrounding white space;
// nullopt for anything else and for values outside 64 bits.
std::optional<int64_t> parseInteger(std::string_view text);
// `prefix` (case-insensitive) followed by decimal digits only: that number;
// nullopt otherwise or when it does not fit into 64 bits.
std::optional<int64_t> numberAfterPrefix(std::string_view key, std::string_view prefix);

// The extension dialect. A list value counts by its first element.
std::optional<std::string> extensionText(const IniSection& section, std::string_view key);
// The text, unset when absent or empty, and (when asked) when it reads none.
std::optional<std::string> extensionName(const IniSection& section, std::string_view key, bool noneIsUnset);
// yes/true/1/on and no/false/0/off, any case.
std::optional<bool> parseExtensionBool(std::string_view text);
// A number with an optional trailing "%" (divided by 100).
std::optional<double> parseExtensionNumber(std::string_view text);
// A whole number only (a "%" form is not whole).
std::optional<int64_t> parseExtensionInteger(std::string_view text);

std::optional<bool> extensionBool(const IniSection& section, std::string_view key);
// A boolean, or a number (non-zero meaning yes).
std::optional<bool> extensionBoolOrNumber(const IniSection& section, std::string_view key);
bool extensionBool(const IniSection& section, std::string_view key, bool fallback);
std::optional<double> extensionNumber(const IniSection& section, std::string_view key);
double extensionNumber(const IniSection& section, std::string_view key, double fallback);
std::optional<int64_t> extensionInteger(const IniSection& section, std::string_view key);
int64_t extensionInteger(const IniSection& section, std::string_view key, int64_t fallback);
// A number within 0..1 (a fraction or a percentage); else the fallback.
double extensionFraction(const IniSection& section, std::string_view key, double fallback);
// Comma-separated, trimmed, empty entries dropped; optionally without
// case-insensitive duplicates (the first spelling kept).
std::vector<std::string> extensionList(const IniSection& section, std::string_view key, bool dropDuplicates);
// Integers of a comma-separated list; unreadable entries are dropped.
std::vector<int64_t> extensionIntegerList(const IniSection& section, std::string_view key);

// Whether any key of the section is one of `keys`.
bool hasAnyKey(const IniSection& section, std::initializer_list<std::string_view> keys);
// Whether any key starts with `prefix` (case-insensitive).
bool hasKeyWithPrefix(const IniSection& section, std::string_view prefix);

// Truncation to a whole number that never leaves the 64-bit range (NaN is 0).
int64_t truncateToInteger(double value);
double clampNumber(double value, double low, double high);

}  // namespace veldrun::rules
