/*
 * Keeps tech level overrides in a sorted map and moves them to and from JSON. Capture and hash
 * walk that map in key order, so the same overrides give the same output whatever order they were
 * set in. Restoring goes through validate, which checks the layout and version, asks the caller's
 * resolver about each name and builds a fresh map. The resolver must therefore know the current
 * types before a state is restored.
 */
#include "engine/rules/tech_level_overrides.h"

#include <cstdint>

#include "common/fnv1a.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/rules/json_support.h"
#include "engine/rules/rules_errors.h"

namespace veldrun::rules {

namespace {

// FNV-1a over the texts, the hash family of the lockstep state hash.
class StateHash {
 public:
  void add(std::string_view bytes) {
    hash_.addBytes(bytes).addByte(0);  // a separator, so "ab"+"c" differs from "a"+"bc"
  }
  uint32_t value() const { return hash_.value(); }

 private:
  Fnv1a32 hash_;
};

// The text form of a key that goes into the hash; the type is part of it, so equal names under two
// types stay distinct.
std::string identity(const TechLevelKey& key) {
  return std::string(enumName(key.type)) + ":" + key.name;
}

}  // namespace

bool TechLevelKey::operator<(const TechLevelKey& other) const {
  // Type first, then the name compared byte by byte with case. Changing this order changes both
  // the captured array and the hash.
  if (type != other.type) return type < other.type;
  return name < other.name;
}

std::optional<double> TechLevelOverrides::get(ObjectType type, std::string_view name) const {
  // Scans instead of using the map's find, because the keys are ordered with case while this
  // lookup ignores it. If two keys differ only in case, the first in map order wins.
  for (const auto& [key, level] : overrides_) {
    if (key.type == type && text::equalsIgnoreCase(key.name, name)) return level;
  }
  return std::nullopt;
}

nlohmann::json TechLevelOverrides::capture() const {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [key, level] : overrides_) {
    // validate accepts the type only as text that enumFromName knows, so the JSON conversion of
    // ObjectType has to write the member name and not its number.
    entries.push_back({{"type", key.type}, {"name", key.name}, {"level", level}});
  }
  return {{"version", kStateVersion}, {"overrides", entries}};
}

std::map<TechLevelKey, double> TechLevelOverrides::validate(const nlohmann::json& state,
                                                            const Resolver& resolve, bool strict) {
  // A missing version reads as 0, which differs from kStateVersion and is refused like a wrong
  // one.
  if (!state.is_object() || state.value("version", 0) != kStateVersion) {
    throw RulesError("Unsupported object tech level state version");
  }
  const nlohmann::json& entries = state.at("overrides");
  if (!entries.is_array()) throw RulesError("Invalid object tech level state: overrides");
  std::map<TechLevelKey, double> restored;
  for (const nlohmann::json& entry : entries) {
    // The contains checks must come first: on a const JSON object, operator[] with an absent key
    // is undefined behavior.
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("name") ||
        !entry.contains("level") || !entry["type"].is_string() || !entry["name"].is_string() ||
        !entry["level"].is_number()) {
      throw RulesError("Invalid object tech level state entry");
    }
    std::optional<ObjectType> type = enumFromName<ObjectType>(entry["type"].get<std::string>(), false);
    std::string name = entry["name"].get<std::string>();
    std::string stored = entry["type"].get<std::string>() + ":" + name;
    std::optional<TechLevelKey> resolved = resolve(name);
    if (!resolved) {
      if (strict) throw RulesError("Unresolved object tech level identity: " + stored);
      continue;
    }
    // The name is compared with case, so an entry whose registry spelling has changed counts as a
    // changed identity, as does a type text that no longer names a member.
    if (!type || resolved->type != *type || resolved->name != name) {
      if (strict) throw RulesError("Object tech level identity changed: " + stored);
      continue;
    }
    restored[*resolved] = entry["level"].get<double>();
  }
  return restored;
}

void TechLevelOverrides::restore(const nlohmann::json& state, const Resolver& resolve, bool strict) {
  // The member is assigned only after validate has returned, so a state that throws leaves the
  // current overrides as they were.
  overrides_ = validate(state, resolve, strict);
}

uint32_t TechLevelOverrides::hash() const {
  StateHash hash;
  hash.add("object-tech-level-overrides");
  hash.add(std::to_string(kStateVersion));
  // The version and count go in ahead of the entries, so even an empty set hashes a defined
  // header.
  hash.add(std::to_string(overrides_.size()));
  for (const auto& [key, level] : overrides_) {
    hash.add(identity(key));
    hash.add(num::numberToString(level));
  }
  return hash.value();
}

}  // namespace veldrun::rules
