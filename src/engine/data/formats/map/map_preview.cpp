/*
 * Reads the picture's size from one section and unpacks exactly that many RGB bytes from the
 * other.
 */
#include "engine/data/formats/map/map_preview.h"

#include "engine/data/formats/map/map_errors.h"
#include "engine/data/formats/map/map_fields.h"
#include "engine/data/formats/map/map_pack.h"

namespace veldrun {

std::optional<MapPreview> decodeMapPreview(const IniFile& map) {
  const IniSection* preview = map.getSection("Preview");
  const IniSection* pack = map.getSection("PreviewPack");
  if (!preview || !pack) return std::nullopt;
  std::string sizeText = preview->getString("Size");
  std::optional<MapRect> size = map_fields::parseRect(sizeText);
  if (!size || size->width < 1 || size->height < 1 || size->width > kMaxPreviewSide ||
      size->height > kMaxPreviewSide) {
    throw MapFileError("Invalid preview size \"" + sizeText + "\"");
  }
  // The limits were checked first, so the largest buffer is 1024 · 1024 · 3 = 3145728 bytes and a
  // bad size cannot trigger a huge allocation.
  size_t byteCount = static_cast<size_t>(size->width) * static_cast<size_t>(size->height) * 3;
  return MapPreview{size->width, size->height, decodePack(*pack, PackCodec::Lzo, byteCount)};
}

}  // namespace veldrun
