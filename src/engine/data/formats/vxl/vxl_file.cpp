/*
 * Decodes a voxel file into sections of sparse columns and answers queries on them: scale, dense
 * grid, placement matrix, lookup by name. The file is read out of order: section headers first,
 * then the tailers behind the body, and the body last, because only the tailers tell the grid
 * sizes and where each section's tables start. One voxel budget runs through all sections, so the
 * limit holds for the file as a whole.
 */
#include "engine/data/formats/vxl/vxl_file.h"

#include <algorithm>

#include "common/log.h"
#include "common/text.h"

namespace veldrun {

namespace {

// 16 + 4 × 4 + 2 + 768 bytes, as writeVxlFile lays them out.
constexpr size_t kFileHeaderSize = 802;
// The 16-byte name and 12 bytes that the reader skips.
constexpr size_t kSectionHeaderSize = 28;
// Offset 4, skipped offsets 8, multiplier 4, matrix 48, bounds 24, sizes and normals mode 4.
constexpr size_t kSectionTailerSize = 92;

// Reads one column's voxels; stops at sizeZ, at a record that does not
// advance, or at the end of the body. False when the voxels left in
// `budget` run out.
bool readSpanVoxels(DataStream& body, VxlSpan& span, int sizeZ, size_t& budget) {
  int z = 0;
  while (z < sizeZ && body.remaining() >= 2) {
    const int skip = body.readUint8();
    const int count = body.readUint8();
    if (skip == 0 && count == 0) break;
    // The skip counts from the end of the previous run: a skip of 2 and a count of 3 at the start
    // fill z 2, 3 and 4, and the next skip starts from 5.
    z += skip;
    for (int i = 0; i < count; ++i, ++z) {
      if (body.remaining() < 2) return true;
      const uint8_t color = body.readUint8();
      const uint8_t normal = body.readUint8();
      // Voxels above the grid are read but dropped, and cost no budget.
      if (z < sizeZ) {
        if (budget == 0) return false;
        --budget;
        span.voxels.push_back({static_cast<uint8_t>(span.x), static_cast<uint8_t>(span.y),
                               static_cast<uint8_t>(z), color, normal});
      }
    }
    if (body.remaining() == 0) return true;
    body.readUint8();  // the count again
  }
  return true;
}

// False when the section's voxels ran past what is left of `budget`.
bool readSpans(const DataStream& bodyView, uint32_t tableOffset, VxlSection& section,
               const std::string& filename, size_t& budget) {
  const size_t columns = static_cast<size_t>(section.sizeX) * section.sizeY;
  const size_t bodySize = bodyView.byteLength();
  // The offset is tested first because the unsigned subtraction would wrap otherwise. Passing this
  // check also guarantees that dataStart below is within the body.
  if (tableOffset > bodySize || (bodySize - tableOffset) / 8 < columns) {
    log::warn("VxlFile", "VXL \"{}\": span tables of section \"{}\" run past the body; the section is empty.",
              filename, section.name);
    // True, since the budget is not exhausted: only this section stays empty and the others are
    // still read.
    return true;
  }
  // Both tables hold 4 bytes per column, back to back: a 10 × 8 grid has 80 columns, so the column
  // data starts 640 bytes after tableOffset.
  DataStream tables = DataStream::viewOf(bodyView, tableOffset, columns * 8);
  std::vector<int32_t> starts = tables.readInt32Array(columns);
  std::vector<int32_t> ends = tables.readInt32Array(columns);
  const size_t dataStart = tableOffset + columns * 8;
  for (size_t i = 0; i < columns; ++i) {
    // -1 in either table marks an empty column. Otherwise the end value is not used; the records
    // themselves tell where a column stops.
    if (starts[i] == -1 || ends[i] == -1) continue;
    if (starts[i] < 0 || static_cast<size_t>(starts[i]) >= bodySize - dataStart) continue;
    VxlSpan span;
    // Columns run along x first: with sizeX 10, column 23 is x 3, y 2. A sizeX of 0 never gets
    // here, as there are then no columns.
    span.x = static_cast<int>(i % static_cast<size_t>(section.sizeX));
    span.y = static_cast<int>(i / static_cast<size_t>(section.sizeX));
    DataStream data = DataStream::viewOf(bodyView, dataStart + static_cast<size_t>(starts[i]));
    if (!readSpanVoxels(data, span, section.sizeZ, budget)) return false;
    if (!span.voxels.empty()) section.spans.push_back(std::move(span));
  }
  return true;
}

// Fills the section from its tailer and returns where its span tables start in the body.
uint32_t readTailer(DataStream& stream, VxlSection& section) {
  const uint32_t spanStartOffset = stream.readUint32();
  stream.skip(8);  // the end table and the data follow the start table
  section.hvaMultiplier = stream.readFloat32();
  section.transfMatrix = readMatrix3x4(stream);
  for (float& v : section.minBounds) v = stream.readFloat32();
  for (float& v : section.maxBounds) v = stream.readFloat32();
  // Each size is a single byte, so coordinates below it fit the uint8_t fields of Voxel, and no
  // grid exceeds kMaxVoxels.
  section.sizeX = stream.readUint8();
  section.sizeY = stream.readUint8();
  section.sizeZ = stream.readUint8();
  section.normalsMode = stream.readUint8();
  return spanStartOffset;
}

}  // namespace

// The extra cell per axis means that a coordinate equal to the section's size is still inside the
// grid.
VoxelField::VoxelField(int sizeX, int sizeY, int sizeZ) : sx_(sizeX + 1), sy_(sizeY + 1), sz_(sizeZ + 1) {
  const size_t cells = static_cast<size_t>(sx_) * sy_ * sz_;
  cells_.resize(cells);
  filled_.resize(cells);
}

// A second voxel for the same cell replaces the first. The coordinates are unsigned, so only the
// upper limits need a test.
void VoxelField::add(const Voxel& voxel) {
  if (voxel.x >= sx_ || voxel.y >= sy_ || voxel.z >= sz_) {
    log::warn("VxlFile", "VoxelField.add: Voxel coordinates out of bounds.");
    return;
  }
  const size_t i = voxel.x + static_cast<size_t>(voxel.y) * sx_ + static_cast<size_t>(voxel.z) * sx_ * sy_;
  cells_[i] = voxel;
  filled_[i] = true;
}

// Coordinates outside the grid give null just like empty cells, so a caller can ask for a
// neighbour at -1 without a check of its own. The pointer is into the field and must not outlive
// it.
const Voxel* VoxelField::get(int x, int y, int z) const {
  if (x < 0 || y < 0 || z < 0 || x >= sx_ || y >= sy_ || z >= sz_) return nullptr;
  const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * sx_ + static_cast<size_t>(z) * sx_ * sy_;
  return filled_[i] ? &cells_[i] : nullptr;
}

Vec3 VxlSection::span() const {
  return {maxBounds[0] - minBounds[0], maxBounds[1] - minBounds[1], maxBounds[2] - minBounds[2]};
}

// Model units per cell: bounds from -5 to 5 over 20 cells give 0.5.
Vec3 VxlSection::scale() const {
  const Vec3 s = span();
  const int sizes[3] = {sizeX, sizeY, sizeZ};
  Vec3 out{};
  for (int axis = 0; axis < 3; ++axis)
    out[axis] = sizes[axis] == 0 ? 1.0f : s[axis] / static_cast<float>(sizes[axis]);
  return out;
}

size_t VxlSection::voxelCount() const {
  size_t count = 0;
  for (const VxlSpan& span : spans) count += span.voxels.size();
  return count;
}

std::vector<Voxel> VxlSection::getAllVoxels() const {
  std::vector<Voxel> voxels;
  voxels.reserve(voxelCount());
  for (const VxlSpan& span : spans) voxels.insert(voxels.end(), span.voxels.begin(), span.voxels.end());
  return voxels;
}

VoxelField VxlSection::getVoxelField() const {
  VoxelField field(sizeX, sizeY, sizeZ);
  for (const VxlSpan& span : spans) {
    for (const Voxel& voxel : span.voxels) field.add(voxel);
  }
  return field;
}

// Rotation stays as it is; only column 3 changes. A translation of 8 with a multiplier of 0.5 and
// a scale of 0.5 becomes 2.
Matrix4 VxlSection::scaleHvaMatrix(const Matrix4& matrix) const {
  Matrix4 scaled = matrix;
  const Vec3 s = scale();
  for (int axis = 0; axis < 3; ++axis) scaled.at(axis, 3) = matrix.at(axis, 3) * hvaMultiplier * s[axis];
  return scaled;
}

// The pointer is into `sections` and holds only while that vector is unchanged.
const VxlSection* VxlFile::findSection(std::string_view name) const {
  const std::string_view wanted = text::trim(name);
  for (const VxlSection& section : sections) {
    if (text::equalsIgnoreCase(text::trim(section.name), wanted)) return &section;
  }
  return nullptr;
}

VxlFile VxlFile::fromVirtualFile(const VirtualFile& file) {
  VxlFile vxl;
  vxl.filename = file.filename();
  DataStream stream = DataStream::viewOf(file.stream());
  const size_t fileSize = stream.byteLength();
  // 32 bytes cover the 20 skipped ones and the three counts read next.
  if (fileSize < 32) return vxl;
  stream.skip(20);
  const uint32_t headerCount = stream.readUint32();
  const uint32_t tailerCount = stream.readUint32();
  const uint32_t bodySize = stream.readUint32();
  if (headerCount == 0 || tailerCount == 0 || headerCount != tailerCount) return vxl;
  // Every count is checked against what the file holds before anything is read.
  const uint64_t needed =
      kFileHeaderSize + uint64_t{headerCount} * (kSectionHeaderSize + kSectionTailerSize) + bodySize;
  // The sum is 64-bit, so large 32-bit counts cannot wrap it. Two sections with a body of 1000
  // bytes need 802 + 240 + 1000 = 2042. This also bounds the resize below by the file's size.
  if (needed > fileSize) {
    log::warn("VxlFile", "VXL \"{}\": {} sections and a body of {} bytes need {} bytes, the file has {}.",
              vxl.filename, headerCount, bodySize, needed, fileSize);
    return vxl;
  }
  stream.seek(kFileHeaderSize);
  vxl.sections.resize(headerCount);
  for (VxlSection& section : vxl.sections) {
    section.name = stream.readCString(16);
    stream.skip(12);
    // Duplicates are only reported; both sections stay, and findSection returns the earlier one.
    for (const VxlSection& earlier : vxl.sections) {
      if (&earlier == &section) break;
      if (earlier.name == section.name) {
        log::warn("VxlFile", "Duplicate section name \"{}\" found in VXL \"{}\".", section.name,
                  vxl.filename);
        break;
      }
    }
  }
  const size_t bodyStart = stream.position();
  const DataStream body = DataStream::viewOf(stream, bodyStart, bodySize);
  // Jumps over the body to the tailers; the body is decoded afterwards through its own view.
  stream.seek(static_cast<double>(bodyStart + bodySize));
  std::vector<uint32_t> spanStarts;
  spanStarts.reserve(headerCount);
  for (VxlSection& section : vxl.sections) spanStarts.push_back(readTailer(stream, section));
  // Shared by all sections and counted down per stored voxel, so many modest sections cannot
  // exceed the limit together.
  size_t budget = VxlFile::kMaxVoxels;
  for (size_t i = 0; i < headerCount; ++i) {
    if (!readSpans(body, spanStarts[i], vxl.sections[i], vxl.filename, budget)) {
      log::warn("VxlFile", "VXL \"{}\" holds more voxels than a model can hold ({}); it is not read.",
                vxl.filename, VxlFile::kMaxVoxels);
      // Sections already decoded go too, so the caller never gets half a model.
      vxl.sections.clear();
      vxl.voxelCount = 0;
      return vxl;
    }
    vxl.voxelCount += vxl.sections[i].voxelCount();
  }
  return vxl;
}

}  // namespace veldrun
