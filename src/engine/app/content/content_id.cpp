/*
 * Checks, builds and takes apart content ids. Built-in ids are matched whole against a fixed list,
 * while mod ids need only the right prefix and characters, so a valid id does not mean that the
 * mod is installed.
 */
#include "engine/app/content/content_id.h"

#include <algorithm>

namespace veldrun::app {

namespace {

constexpr std::string_view kBuiltinIds[] = {"builtin:ra2", "builtin:yr", "builtin:mental-omega"};

bool isModIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

bool isValidModId(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), isModIdCharacter);
}

bool isValidContentId(std::string_view id) {
  if (std::find(std::begin(kBuiltinIds), std::end(kBuiltinIds), id) != std::end(kBuiltinIds)) return true;
  // "mod:" alone fails, because the part after the prefix is empty.
  return id.starts_with(kModContentPrefix) && isValidModId(id.substr(kModContentPrefix.size()));
}

// Joins without checking: an unknown profile gives an id that isValidContentId rejects.
std::string builtinContentId(std::string_view profileId) {
  return std::string(kBuiltinContentPrefix) + std::string(profileId);
}

std::string profileOfBuiltinId(std::string_view id) {
  if (id == "builtin:yr") return "yr";
  if (id == "builtin:mental-omega") return "mental-omega";
  return "ra2";
}

}  // namespace veldrun::app
