// SHP sprites: every frame decoded and drawn into one sheet.
#include "engine/data/formats/shp/image_utils.h"
#include "engine/data/formats/shp/shp_file.h"
#include "engine/data/formats/shp/shp_writer.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  const ShpFile shp =
      ShpFile::fromVirtualFile(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.shp"));
  convertShpToBitmap(shp);
}

std::vector<Bytes> seeds() {
  ShpFile shp("unit.shp");
  for (int frame = 0; frame < 3; ++frame) {
    ShpImage image{frame, 1, 4 + frame, 3, {}};
    // The values cycle through 0, 40 and 80, because % and * bind equally and group from the left.
    // Zeros thus alternate with non-zero pixels in every row.
    for (int i = 0; i < image.width * image.height; ++i)
      image.imageData.push_back(static_cast<uint8_t>(i % 3 * 40));
    shp.addImage(image);
  }
  std::vector<Bytes> out;
  // The same three frames are written once per compression kind, so each of these decoders starts
  // from a well-formed file.
  for (ShpCompression kind : {ShpCompression::Raw, ShpCompression::RawRows, ShpCompression::RunLength}) {
    out.push_back(writeShpFile(shp, kind));
  }
  return out;
}

}  // namespace
VELDRUN_FUZZ_TARGET(shp, read, seeds, ".shp")
}  // namespace veldrun::fuzz
