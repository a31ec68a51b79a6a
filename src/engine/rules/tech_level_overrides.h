// Tech levels that map triggers set for object types during a match: they
// replace the records' own levels, are captured into saves and folded into
// the lockstep state hash.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

struct TechLevelKey {
  ObjectType type;
  std::string name;  // as the registry spells it
  bool operator<(const TechLevelKey& other) const;
};

class TechLevelOverrides {
 public:
  static constexpr int kStateVersion = 1;
  // The object type a name resolves to, or nullopt; throws when ambiguous.
  using Resolver = std::function<std::optional<TechLevelKey>(std::string_view name)>;

  void set(const TechLevelKey& key, double level) { overrides_[key] = level; }
  std::optional<double> get(ObjectType type, std::string_view name) const;
  const std::map<TechLevelKey, double>& entries() const { return overrides_; }

  // {"version":1,"overrides":[{"type","name","level"}...]} sorted by type, then name.
  nlohmann::json capture() const;
  // Re-resolves every entry; strict mode throws for an entry that no longer
  // resolves or resolves to another type, lenient mode drops it.
  static std::map<TechLevelKey, double> validate(const nlohmann::json& state, const Resolver& resolve,
                                                 bool strict);
  void restore(const nlohmann::json& state, const Resolver& resolve, bool strict);
  uint32_t hash() const;

 private:
  std::map<TechLevelKey, double> overrides_;
};

}  // namespace veldrun::rules
