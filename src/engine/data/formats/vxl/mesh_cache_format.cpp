/*
 * Turns a voxel mesh into cache bytes and back, and builds the cache file names. Decoding treats
 * its input as possibly damaged: each length is checked before the read it governs, and the
 * finished mesh is checked as a whole before it is returned.
 */
#include "engine/data/formats/vxl/mesh_cache_format.h"

#include <fmt/format.h>

#include "common/text.h"
#include "engine/data/data_stream.h"

namespace veldrun {

namespace {

constexpr size_t kNameSize = 20;
constexpr uint8_t kFloat32 = 0, kUint32 = 1, kUint16 = 2;
constexpr int kMaxAttributes = 16;

// Expects a type that readArray has already accepted; anything but uint16 counts as 4 bytes.
size_t elementSize(uint8_t type) {
  return type == kUint16 ? 2 : 4;
}

void writeFloatAttribute(DataStream& out, std::string_view name, const std::vector<float>& values) {
  out.writeString(name, "ASCII", kNameSize).writeUint8(3).writeUint8(0);
  // The count is of floats, not vertices: 4 vertices give 12.
  out.writeUint32(static_cast<uint32_t>(values.size())).writeUint8(kFloat32);
  for (float v : values) out.writeFloat32(v);
}

// Only the vector that matches `type` is filled; uint16 elements are widened into `integers`.
struct Array {
  uint8_t type = kFloat32;
  std::vector<float> floats;
  std::vector<uint32_t> integers;
};

Array readArray(DataStream& in) {
  // A 4-byte count and the type byte.
  if (in.remaining() < 5) throw MeshCacheError("Mesh cache data ends inside an array header");
  const uint32_t count = in.readUint32();
  Array array;
  array.type = in.readUint8();
  if (array.type > kUint16)
    throw MeshCacheError("Unsupported array type \"" + std::to_string(array.type) + "\"");
  // Dividing avoids the overflow that count × size could cause. With 10 bytes left, 10 / 4 allows
  // 2 floats, so a count of 3 is refused before any array is allocated.
  if (count > in.remaining() / elementSize(array.type))
    throw MeshCacheError("Mesh cache array runs past the data");
  if (array.type == kFloat32) {
    array.floats = in.readFloat32Array(count);
  } else if (array.type == kUint32) {
    array.integers = in.readUint32Array(count);
  } else {
    for (uint16_t v : in.readUint16Array(count)) array.integers.push_back(v);
  }
  return array;
}

std::string hexEncode(std::string_view bytes) {
  std::string out;
  // The cast keeps bytes from 0x80 up from turning negative where char is signed.
  for (char c : bytes) out += fmt::format("{:02x}", static_cast<unsigned char>(c));
  return out;
}

}  // namespace

std::vector<uint8_t> encodeMeshCache(const VoxelMesh& mesh) {
  DataStream out;
  out.writeUint8(3);
  writeFloatAttribute(out, "position", mesh.positions);
  writeFloatAttribute(out, "normal", mesh.normals);
  writeFloatAttribute(out, "color", mesh.colors);
  out.writeUint8(1).writeUint32(static_cast<uint32_t>(mesh.indices.size())).writeUint8(kUint32);
  for (uint32_t i : mesh.indices) out.writeUint32(i);
  return out.toBytes();
}

VoxelMesh decodeMeshCache(std::span<const uint8_t> bytes) {
  DataStream in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  if (in.remaining() < 1) throw MeshCacheError("Empty mesh cache data");
  const int attributeCount = in.readUint8();
  if (attributeCount > kMaxAttributes) throw MeshCacheError("Too many mesh attributes");
  VoxelMesh mesh;
  for (int a = 0; a < attributeCount; ++a) {
    if (in.remaining() < kNameSize + 2) throw MeshCacheError("Mesh cache data ends inside an attribute");
    const std::string name = in.readCString(kNameSize);
    const int itemSize = in.readUint8();
    in.readUint8();  // normalized
    // Read even for attributes that are then ignored, because this moves the stream on to the next
    // one.
    Array array = readArray(in);
    std::vector<float>* target = name == "position" ? &mesh.positions
                                 : name == "normal" ? &mesh.normals
                                 : name == "color"  ? &mesh.colors
                                                    : nullptr;
    if (!target) continue;  // attributes this engine does not draw with
    if (itemSize != 3 || array.type != kFloat32)
      throw MeshCacheError("Mesh attribute \"" + name + "\" is not 3 floats");
    *target = std::move(array.floats);
  }
  if (in.remaining() < 1) throw MeshCacheError("Mesh cache data ends before the index flag");
  if (in.readUint8()) {
    Array indices = readArray(in);
    if (indices.type == kFloat32) throw MeshCacheError("Mesh index array holds floats");
    mesh.indices = std::move(indices.integers);
  }
  const size_t vertices = mesh.vertexCount();
  // An attribute that was absent is still empty here, so it fails this test unless there are no
  // positions either.
  if (mesh.positions.size() % 3 != 0 || mesh.normals.size() != mesh.positions.size() ||
      mesh.colors.size() != mesh.positions.size() || mesh.indices.size() % 3 != 0) {
    throw MeshCacheError("Mesh cache attributes do not match");
  }
  // Keeps later lookups by index, which trust these values, inside the vertex arrays.
  for (uint32_t i : mesh.indices) {
    if (i >= vertices) throw MeshCacheError("Mesh index out of range");
  }
  // Bounds are not stored, so they are derived again from the positions.
  mesh.computeBounds();
  return mesh;
}

std::string meshCacheModPrefix(std::string_view modName) {
  // "#" is no hex digit, so one mod's prefix never begins another's: "ab" gives "6162#" and "abc"
  // gives "616263#".
  return hexEncode(modName) + "#";
}

std::string meshCacheFileName(std::string_view modName, std::string_view vxlFileName,
                              std::string_view sectionName) {
  std::string_view stem = vxlFileName;
  // The extension goes in any letter case, but the rest of the name keeps its case and so affects
  // the result.
  if (text::endsWithIgnoreCase(stem, ".vxl")) stem.remove_suffix(4);
  // Mod "m", file "ab.vxl" and section "s" give "geocache_6d#6162_73".
  return std::string(kMeshCachePrefix) + meshCacheModPrefix(modName) + hexEncode(stem) + "_" +
         hexEncode(sectionName);
}

}  // namespace veldrun
