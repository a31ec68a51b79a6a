/*
 * Serialises a voxel model into the layout that VxlFile::fromVirtualFile reads: file header,
 * section headers, bodies, tailers. The bodies are built first, because the header needs their
 * total size and each tailer the offset of its section's tables. Voxels are regrouped by column on
 * the way, so the order of the spans in a section does not matter.
 */
#include "engine/data/formats/vxl/vxl_writer.h"

#include <algorithm>

#include "common/error.h"

namespace veldrun {

namespace {

// Column data: (skip, count, voxels, count) records up to sizeZ.
void writeColumn(DataStream& data, std::vector<Voxel> voxels, int sizeZ) {
  // Runs are found by comparing neighbours, so the voxels must be in ascending z. The vector is a
  // copy, and the caller's order is kept.
  std::sort(voxels.begin(), voxels.end(), [](const Voxel& a, const Voxel& b) { return a.z < b.z; });
  int z = 0;
  for (size_t i = 0; i < voxels.size();) {
    // Voxels at z 2, 3, 4 and 7 with sizeZ 10 give a run of 3 after a skip of 2, a run of 1 after
    // a skip of 2, and a closing skip of 2.
    size_t end = i + 1;
    while (end < voxels.size() && voxels[end].z == voxels[end - 1].z + 1) ++end;
    const auto count = static_cast<uint8_t>(end - i);
    data.writeUint8(static_cast<uint8_t>(voxels[i].z - z)).writeUint8(count);
    for (size_t k = i; k < end; ++k) data.writeUint8(voxels[k].colorIndex).writeUint8(voxels[k].normalIndex);
    data.writeUint8(count);
    z = voxels[end - 1].z + 1;
    i = end;
  }
  // The closing record brings the reader's z up to sizeZ. Without it the reader would go on into
  // the bytes of the next column.
  if (z < sizeZ) data.writeUint8(static_cast<uint8_t>(sizeZ - z)).writeUint8(0).writeUint8(0);
}

// The start table, end table and column data of one section.
std::vector<uint8_t> sectionBody(const VxlSection& section) {
  const size_t columns = static_cast<size_t>(section.sizeX) * section.sizeY;
  std::vector<std::vector<Voxel>> byColumn(columns);
  for (const Voxel& voxel : section.getAllVoxels()) {
    // Checked before the index is formed: an x that is too large would otherwise land silently in
    // the next row's column.
    if (voxel.x >= section.sizeX || voxel.y >= section.sizeY || voxel.z >= section.sizeZ) {
      throw Error("VXL writer: voxel outside section \"" + section.name + "\"");
    }
    byColumn[voxel.x + static_cast<size_t>(voxel.y) * section.sizeX].push_back(voxel);
  }
  DataStream starts, ends, data;
  for (const auto& column : byColumn) {
    // The reader skips columns marked -1, so no data is written for them.
    if (column.empty()) {
      starts.writeInt32(-1);
      ends.writeInt32(-1);
      continue;
    }
    // Offsets count from the start of the column data, not of the section's body; the reader adds
    // the size of both tables.
    starts.writeInt32(static_cast<int32_t>(data.byteLength()));
    writeColumn(data, column, section.sizeZ);
    // The end is the last byte, inclusive: a first column of 9 bytes gets start 0 and end 8, and
    // the next one starts at 9.
    ends.writeInt32(static_cast<int32_t>(data.byteLength()) - 1);
  }
  DataStream body;
  body.writeUint8Array(starts.bytes()).writeUint8Array(ends.bytes()).writeUint8Array(data.bytes());
  return body.toBytes();
}

}  // namespace

std::vector<uint8_t> writeVxlFile(const VxlFile& vxl) {
  std::vector<std::vector<uint8_t>> bodies;
  size_t bodySize = 0;
  for (const VxlSection& section : vxl.sections) {
    bodies.push_back(sectionBody(section));
    bodySize += bodies.back().size();
  }
  const auto count = static_cast<uint32_t>(vxl.sections.size());
  DataStream out;
  out.writeString("Voxel Animation", "ASCII", 16);
  out.writeUint32(1).writeUint32(count).writeUint32(count).writeUint32(static_cast<uint32_t>(bodySize));
  out.writeUint8(16).writeUint8(31);
  // These zeros follow 34 bytes and complete the 802 that the reader seeks past.
  for (int i = 0; i < 768; ++i) out.writeUint8(0);
  for (uint32_t i = 0; i < count; ++i) {
    out.writeString(vxl.sections[i].name, "ASCII", 16);
    // Twelve bytes that fromVirtualFile skips.
    out.writeUint32(i).writeUint32(1).writeUint32(0);
  }
  for (const auto& body : bodies) out.writeUint8Array(body);
  // Relative to the first body, and advanced by each whole body, tables included.
  size_t tableOffset = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const VxlSection& section = vxl.sections[i];
    const size_t columns = static_cast<size_t>(section.sizeX) * section.sizeY;
    out.writeUint32(static_cast<uint32_t>(tableOffset));
    // For an 80-column section at offset 0 the three offsets are 0, 320 and 640.
    out.writeUint32(static_cast<uint32_t>(tableOffset + columns * 4));
    out.writeUint32(static_cast<uint32_t>(tableOffset + columns * 8));
    out.writeFloat32(section.hvaMultiplier);
    writeMatrix3x4(out, section.transfMatrix);
    for (float v : section.minBounds) out.writeFloat32(v);
    for (float v : section.maxBounds) out.writeFloat32(v);
    // The field order has to match readTailer, which reads by position.
    out.writeUint8(static_cast<uint8_t>(section.sizeX)).writeUint8(static_cast<uint8_t>(section.sizeY));
    out.writeUint8(static_cast<uint8_t>(section.sizeZ)).writeUint8(static_cast<uint8_t>(section.normalsMode));
    tableOffset += bodies[i].size();
  }
  return out.toBytes();
}

}  // namespace veldrun
