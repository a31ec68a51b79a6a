// The armour types: the eleven built-in ones with fixed ids, and the custom
// types of the extension's [ArmorTypes] section from id 100 upward.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::rules {

struct ArmorType {
  int id = 0;
  std::string name;
  // Custom types only: the Versus value for warheads that do not name them,
  // either inherited from another armour or a default multiplier.
  std::string inheritsFrom;
  double defaultMultiplier = 1;
};

class ArmorRegistry {
 public:
  static constexpr int kFirstCustomId = 100;

  ArmorRegistry();

  // Each key names a new armour; a value ending in "%" is its default
  // multiplier, any other value the armour it inherits from.
  void readArmorTypes(const IniSection& section);
  // Returns the id of the name, registering it when it is new.
  int registerArmor(std::string_view name, std::string inheritsFrom = {}, double defaultMultiplier = 1);

  std::optional<int> find(std::string_view name) const;
  int resolve(std::string_view name, int fallback = 0) const;
  const ArmorType* byId(int id) const;
  // Built-in types first, then custom ones in id order.
  const std::vector<ArmorType>& types() const { return types_; }

 private:
  std::vector<ArmorType> types_;
  CaseInsensitiveMap<size_t> byName_;
};

}  // namespace veldrun::rules
