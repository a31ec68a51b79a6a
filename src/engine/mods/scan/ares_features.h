// The catalogue of extension (Ares) features the compatibility scan looks
// for: each a name, the keys that switch it on, and how far the engine
// supports it (the rules readers parse the groups of the Ares extension keys;
// the simulation does not act on them yet).
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace veldrun::mods {

struct FeatureSupport {
  bool implemented = false;
  bool parserImplemented = false;
  bool runtimeImplemented = false;
};

struct AresFeature {
  std::string_view id;
  std::string_view name;
  // Keys compared ignoring case; "Name.*" matches every key with that
  // prefix, "Name#" the name followed by digits.
  std::vector<std::string_view> keys;
  FeatureSupport support;
};

std::span<const AresFeature> aresFeatures();

// The feature a key switches on, or nullptr.
const AresFeature* aresFeatureOfKey(std::string_view key);

}  // namespace veldrun::mods
