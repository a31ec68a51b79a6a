// The precedence of mounted archives: layers 0-600, and the descriptor that
// records where and why an archive was mounted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun {

enum class ResourceLayer : int {
  BaseGame = 0,
  Expansion = 100,
  ExtensionRuntime = 200,
  ModCore = 300,
  ModPatch = 400,
  LooseOverride = 500,
  MapOverride = 600,
};

std::string_view resourceLayerName(ResourceLayer layer);

// What a caller may say about a mount; anything left out takes a default.
struct ArchiveDescriptorFields {
  std::optional<std::string> id;
  std::optional<ResourceLayer> layer;
  std::optional<int> priority;
  std::optional<std::string> source;  // "game", "engine", "mod" or "map"
  std::optional<std::string> profile;
  std::optional<bool> campaignOnly;
  std::vector<std::string> provenance;

  static ArchiveDescriptorFields ofLayer(ResourceLayer layer, std::optional<std::string> source = {}) {
    ArchiveDescriptorFields fields;
    fields.layer = layer;
    fields.source = std::move(source);
    return fields;
  }
  // Fields set here replace those of `base`.
  ArchiveDescriptorFields over(const ArchiveDescriptorFields& base) const;
};

struct ArchiveDescriptor {
  std::string id;
  std::string filename;  // normalised mount name
  std::optional<ResourceLayer> layer;
  int priority = 0;
  std::string source = "game";
  std::optional<std::string> profile;
  bool campaignOnly = false;
  std::vector<std::string> provenance;  // outermost file first
  uint64_t order = 0;                   // mount counter
};

}  // namespace veldrun
