/*
 * Gives resource layers their names and combines two sets of archive descriptor fields, where a
 * field that is set replaces the one in the base.
 */
#include "engine/data/vfs/resource_layer.h"

namespace veldrun {

std::string_view resourceLayerName(ResourceLayer layer) {
  switch (layer) {
    case ResourceLayer::BaseGame:
      return "BaseGame";
    case ResourceLayer::Expansion:
      return "Expansion";
    case ResourceLayer::ExtensionRuntime:
      return "ExtensionRuntime";
    case ResourceLayer::ModCore:
      return "ModCore";
    case ResourceLayer::ModPatch:
      return "ModPatch";
    case ResourceLayer::LooseOverride:
      return "LooseOverride";
    case ResourceLayer::MapOverride:
      return "MapOverride";
  }
  // Reached only by a value outside the enumerators.
  return "BaseGame";
}

ArchiveDescriptorFields ArchiveDescriptorFields::over(const ArchiveDescriptorFields& base) const {
  ArchiveDescriptorFields merged = base;
  if (id) merged.id = id;
  if (layer) {
    merged.layer = layer;
    // Over a base priority of 50, a new layer without a priority leaves it unset; a priority of 70
    // alone keeps the base layer.
    merged.priority = priority;  // a new layer brings its own value unless a priority comes with it
  }
  if (priority) merged.priority = priority;
  if (source) merged.source = source;
  if (profile) merged.profile = profile;
  if (campaignOnly) merged.campaignOnly = campaignOnly;
  // Empty means not given, so an override can't clear the base's provenance.
  if (!provenance.empty()) merged.provenance = provenance;
  return merged;
}

}  // namespace veldrun
