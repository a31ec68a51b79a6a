/*
 * Keeps armour types in one vector and maps names, ignoring case, to positions in it. The
 * constructor places the built-in types first, and registerArmor appends custom ones after them.
 * byId computes a position straight from an id, so entries must never be reordered or removed.
 */
#include "engine/rules/combat/armor_registry.h"

#include <array>

#include "common/text.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

constexpr std::array<std::string_view, 11> kBuiltInArmors = {
    "none", "flak",  "plate",    "light",     "medium",    "heavy",
    "wood", "steel", "concrete", "special_1", "special_2",
};

}  // namespace

ArmorRegistry::ArmorRegistry() {
  for (std::string_view name : kBuiltInArmors) {
    // The current size is the position the next push_back will fill, so the insert has to come
    // first.
    byName_.insert(std::string(name), types_.size());
    types_.push_back({static_cast<int>(types_.size()), std::string(name), {}, 1});
  }
}

void ArmorRegistry::readArmorTypes(const IniSection& section) {
  for (const auto& [key, value] : section.entries()) {
    std::string text = extensionText(section, key).value_or("");
    if (!text.empty() && text.back() == '%') {
      // A percentage that cannot be parsed falls back to a multiplier of 1.
      registerArmor(key, {}, parseExtensionNumber(text).value_or(1));
    } else {
      registerArmor(key, text, 1);
    }
  }
}

int ArmorRegistry::registerArmor(std::string_view name, std::string inheritsFrom, double defaultMultiplier) {
  std::string trimmed(text::trim(name));
  // A known name keeps its first definition, and the new parent and multiplier are dropped; a
  // section therefore cannot redefine a built-in type.
  if (std::optional<int> existing = find(trimmed)) return *existing;
  // With only the 11 built-in types present this gives 100, then 101 for the next.
  int id = kFirstCustomId + static_cast<int>(types_.size() - kBuiltInArmors.size());
  byName_.insert(trimmed, types_.size());
  types_.push_back({id, trimmed, std::string(text::trim(inheritsFrom)), defaultMultiplier});
  return id;
}

std::optional<int> ArmorRegistry::find(std::string_view name) const {
  const size_t* position = byName_.find(text::trim(name));
  if (!position) return std::nullopt;
  return types_[*position].id;
}

int ArmorRegistry::resolve(std::string_view name, int fallback) const {
  return find(name).value_or(fallback);
}

const ArmorType* ArmorRegistry::byId(int id) const {
  size_t position = id < kFirstCustomId ? static_cast<size_t>(id)
                                        : kBuiltInArmors.size() + static_cast<size_t>(id - kFirstCustomId);
  // Id 101 maps to position 12. The id comparison rejects the gap between the ranges: with over 50
  // types, id 50 would land on the entry whose id is 139.
  if (id < 0 || position >= types_.size() || types_[position].id != id) return nullptr;
  return &types_[position];
}

}  // namespace veldrun::rules
