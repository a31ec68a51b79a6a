// Helpers shared by the art converters of `veldrun convert`: the palette to
// draw with and writing an indexed picture as PNG.
#pragma once

#include "cli/inspect/file_inspector.h"
#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/data/formats/palette/palette.h"

namespace veldrun::cli {

// The --palette file, or a grey ramp when none was given.
Palette converterPalette(const ConvertRequest& request);
// Maps an indexed (or red-channel indexed) bitmap through the palette and writes request.output.
void writeIndexedPng(const ConvertRequest& request, const Bitmap& indexed, const Palette& palette);

}  // namespace veldrun::cli
