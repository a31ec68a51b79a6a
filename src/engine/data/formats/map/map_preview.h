// The map's preview picture ([Preview] Size and the LZO-packed PreviewPack).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"

namespace veldrun {

struct MapPreview {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width · height · 3 bytes, top row first
  bool operator==(const MapPreview&) const = default;
};

// The largest preview side we decode.
inline constexpr int kMaxPreviewSide = 1024;

// Nothing when [Preview] or [PreviewPack] is absent; throws MapFileError for
// a size outside 1..kMaxPreviewSide or a broken pack.
std::optional<MapPreview> decodeMapPreview(const IniFile& map);

}  // namespace veldrun
