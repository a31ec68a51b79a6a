// A type list of the rules ([BuildingTypes], [Warheads], ...): names in list
// order, each with the internal id that actions, replays and saves store.
// The numbers written in the INI are never ids; only the order counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::rules {

class TypeRegistry {
 public:
  // Entries in order; list values, non-numeric keys and names already listed
  // are skipped with a debug message.
  void readList(const IniSection& section);
  // Gives the name the next id unless it is listed; returns its id.
  int add(std::string_view name);

  size_t size() const { return names_.size(); }
  const std::vector<std::string>& names() const { return names_; }
  std::optional<int> find(std::string_view name) const;
  bool contains(std::string_view name) const { return ids_.contains(name); }
  const std::string* nameOf(int id) const;

 private:
  std::vector<std::string> names_;
  CaseInsensitiveMap<int> ids_;
};

}  // namespace veldrun::rules
