// `inspect` and `convert` entries for the art and sound formats: palettes,
// PCX, SHP, VXL, HVA, TMP and audio banks.
#pragma once

#include "cli/inspect/file_inspector.h"

namespace veldrun::cli {

FileInspector palInspector();
FileInspector pcxInspector();
FileInspector shpInspector();
FileInspector vxlInspector();
FileInspector hvaInspector();
// Theater extensions: terrain templates, or theater sprites by their content.
FileInspector tmpInspector();
// The .idx, or the .bag, of an audio bank with its partner beside it.
FileInspector idxInspector();
FileConverter pcxConverter();
FileConverter shpConverter();
FileConverter tmpConverter();
FileConverter vxlConverter();
// One sound of a bank, named BANK.bag:SOUND.wav, as a PCM WAV.
FileConverter bagConverter();

}  // namespace veldrun::cli
