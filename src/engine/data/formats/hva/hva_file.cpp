/*
 * Reads and writes HVA files: a 24-byte header, the section names, then the matrices frame by
 * frame, one per section in each frame. fromStream checks both counts against the stream's length
 * before it allocates by them, then deals the matrices out so that each section holds its own
 * frames in order. writeHvaFile gathers them again in file order through getMatrix.
 */
#include "engine/data/formats/hva/hva_file.h"

namespace veldrun {

namespace {

constexpr size_t kHeaderSize = 24;
constexpr size_t kNameSize = 16;
constexpr size_t kMatrixSize = 48;

// Whether the names and matrices of `sections` sections of `frames` frames
// fit in `available` bytes. Divides instead of multiplying: the product of
// two counts from the file may not fit in 64 bits.
bool countsFit(uint64_t frames, uint64_t sections, uint64_t available) {
  if (sections == 0) return true;
  // Two sections in 300 bytes get 150 each; less 16 for the name, 134 holds two matrices of 48, so
  // up to 2 frames pass.
  const uint64_t perSection = available / sections;
  return perSection >= kNameSize && (perSection - kNameSize) / kMatrixSize >= frames;
}

}  // namespace

Matrix4 HvaSection::getMatrix(int64_t frame) const {
  if (matrices.empty()) return Matrix4::identity();
  const auto count = static_cast<int64_t>(matrices.size());
  // % keeps the sign, so with 10 matrices frame -1 gives -1, then 9, the last one; frame 10 wraps
  // to 0.
  return matrices[static_cast<size_t>(((frame % count) + count) % count)];
}

HvaFile HvaFile::fromVirtualFile(const VirtualFile& file) {
  return fromStream(file.stream(), file.filename());
}

HvaFile HvaFile::fromStream(const DataStream& source, std::string filename) {
  HvaFile hva;
  hva.filename = std::move(filename);
  DataStream stream = DataStream::viewOf(source);
  if (stream.byteLength() < kHeaderSize) throw HvaError("HVA file \"" + hva.filename + "\" is too short");
  stream.skip(kNameSize);
  const int32_t frames = stream.readInt32();
  const int32_t sectionCount = stream.readInt32();
  // Negative counts are caught first, before countsFit takes them as unsigned.
  if (frames < 0 || sectionCount < 0 || !countsFit(frames, sectionCount, stream.byteLength() - kHeaderSize)) {
    throw HvaError("HVA file \"" + hva.filename + "\": " + std::to_string(frames) + " frames of " +
                   std::to_string(sectionCount) + " sections do not fit in " +
                   std::to_string(stream.byteLength()) + " bytes");
  }
  hva.sections.resize(static_cast<size_t>(sectionCount));
  for (HvaSection& section : hva.sections) {
    section.name = stream.readCString(kNameSize);
    section.matrices.reserve(static_cast<size_t>(frames));
  }
  // With no sections countsFit accepts any frame count, and the loop below could spin through
  // billions of empty passes.
  if (hva.sections.empty()) return hva;  // frames without sections hold nothing
  for (int32_t frame = 0; frame < frames; ++frame) {
    for (HvaSection& section : hva.sections) section.matrices.push_back(readMatrix3x4(stream));
  }
  return hva;
}

std::vector<uint8_t> writeHvaFile(const HvaFile& hva) {
  DataStream out;
  out.writeString(hva.filename, "ASCII", kNameSize);
  const int frames = hva.frameCount();
  out.writeInt32(frames).writeInt32(static_cast<int32_t>(hva.sections.size()));
  for (const HvaSection& section : hva.sections) out.writeString(section.name, "ASCII", kNameSize);
  for (int frame = 0; frame < frames; ++frame) {
    // getMatrix wraps, so a section with fewer matrices than `frames` repeats them, and one with
    // none writes identity.
    for (const HvaSection& section : hva.sections) writeMatrix3x4(out, section.getMatrix(frame));
  }
  return out.toBytes();
}

}  // namespace veldrun
