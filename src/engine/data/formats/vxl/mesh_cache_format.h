// The stored form of a voxel section's mesh (files "geocache_…" in the
// engine's cache folder), and the names of those files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "engine/data/formats/vxl/voxel_mesh.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(MeshCacheError, Error, "Invalid mesh cache data");

inline constexpr std::string_view kMeshCachePrefix = "geocache_";

// Little-endian: attribute count (1 byte); per attribute its name (20 bytes,
// NUL-padded), item size, normalized flag and array; then a has-index flag
// and the index array. An array is its element count (4 bytes), a type byte
// (0 float32, 1 uint32, 2 uint16) and the elements.
std::vector<uint8_t> encodeMeshCache(const VoxelMesh& mesh);
// Throws MeshCacheError for data that is not a whole, consistent mesh.
VoxelMesh decodeMeshCache(std::span<const uint8_t> bytes);

// "geocache_" + mod prefix + model stem + "_" + section name. Every part
// that comes from content is hex-encoded, so no content byte reaches a file name.
std::string meshCacheModPrefix(std::string_view modName);
std::string meshCacheFileName(std::string_view modName, std::string_view vxlFileName,
                              std::string_view sectionName);

}  // namespace veldrun
