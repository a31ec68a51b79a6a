// ShpFile: SHP sprites, a list of palette-indexed frames on one common canvas.
// Damaged frames never abort a file: each falls back to an all-zero or a
// data-less frame with a warning; only a bad frame count empties the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/error.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(ImageIndexRangeError, Error, "Image index out of bounds");

struct ShpImage {
  int x = 0;  // top-left on the common canvas
  int y = 0;
  int width = 0;
  int height = 0;
  // width × height palette indices (0 transparent), or empty for a frame
  // without data (a 0 × 0 frame, or one whose data was unreadable).
  std::vector<uint8_t> imageData;

  bool hasData() const { return !imageData.empty(); }
};

class ShpFile {
 public:
  static constexpr int kMaxFrames = 4096;
  // Decoded pixels kept for one file; frames past it keep their size but no data.
  static constexpr int64_t kMaxDecodedBytes = int64_t{256} * 1024 * 1024;

  ShpFile() = default;
  explicit ShpFile(std::string filename) : filename_(std::move(filename)) {}
  static ShpFile fromVirtualFile(const VirtualFile& file);

  const std::string& filename() const { return filename_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int numImages() const { return static_cast<int>(images_.size()); }
  const std::vector<ShpImage>& images() const { return images_; }

  // Throws ImageIndexRangeError outside the frames.
  const ShpImage& getImage(int64_t index) const;
  // Appends a frame and grows the canvas to cover it.
  void addImage(ShpImage image);
  // A copy whose canvas is w × h and whose frames are cut to their top-left
  // min(width, w) × min(height, h) pixels.
  ShpFile clip(int w, int h) const;

 private:
  std::string filename_;
  int width_ = 0;
  int height_ = 0;
  std::vector<ShpImage> images_;
};

// Frame compression kinds in the file.
enum class ShpCompression : uint8_t { Raw = 1, RawRows = 2, RunLength = 3 };

// Decodes one frame's data block into w × h indices (all zero when the data is
// damaged, with a warning). `block` is the frame's data up to its end.
std::vector<uint8_t> decodeShpFrame(std::span<const uint8_t> block, int kind, int width, int height);

// Shadow convention: with shadows the second half of the frames are the
// shadows of the first half.
int usableFrameCount(int numImages, bool hasShadow);
inline int shadowFrameIndex(int frame, int numImages) {
  return numImages / 2 + frame;
}

}  // namespace veldrun
