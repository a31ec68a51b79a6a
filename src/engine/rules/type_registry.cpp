/*
 * Builds a list of type names in which a name's position is its id. The vector maps id to name and
 * the case-insensitive map leads back from name to id; add is the one place that writes both,
 * which keeps them in step. readList filters a section's entries and passes the rest to add, so
 * several calls continue the same numbering.
 */
#include "engine/rules/type_registry.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"

namespace veldrun::rules {

void TypeRegistry::readList(const IniSection& section) {
  for (const auto& [key, value] : section.entries()) {
    const auto* name = std::get_if<std::string>(&value);
    if (!name) {
      log::debug("Rules", "Non-string type found in rules section [{}]. Skipping.", section.name());
      continue;
    }
    if (!ini::isAllDigits(key)) {
      log::debug("Rules", "Non-numeric id \"{}\" found in rules section [{}]. Skipping.", key,
                 section.name());
      continue;
    }
    std::string_view trimmed = text::trim(*name);
    if (trimmed.empty()) continue;
    // add would return the existing id anyway; the check is here so that the repeat gets logged.
    if (contains(trimmed)) {
      log::debug("Rules", "Duplicate type \"{}\" in rules section [{}]. Skipping.", trimmed, section.name());
      continue;
    }
    add(trimmed);
  }
}

int TypeRegistry::add(std::string_view name) {
  if (std::optional<int> existing = find(name)) return *existing;
  // The id is the size before the append. With two names listed, the next gets id 2 and lands at
  // names_[2].
  int id = static_cast<int>(names_.size());
  names_.emplace_back(name);
  ids_.insert(std::string(name), id);
  return id;
}

std::optional<int> TypeRegistry::find(std::string_view name) const {
  const int* id = ids_.find(name);
  if (!id) return std::nullopt;
  return *id;
}

const std::string* TypeRegistry::nameOf(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= names_.size()) return nullptr;
  // The pointer refers into the vector, so a later add may invalidate it when the storage grows.
  return &names_[static_cast<size_t>(id)];
}

}  // namespace veldrun::rules
