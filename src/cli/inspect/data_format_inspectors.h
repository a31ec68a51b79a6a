// `inspect` and `convert` entries for the text-based formats: INI files, CSF
// string tables and maps.
#pragma once

#include "cli/inspect/file_inspector.h"

namespace veldrun::cli {

FileInspector iniInspector();
FileInspector csfInspector();
FileInspector mapInspector();
// A map's preview picture as PNG.
FileConverter mapPreviewConverter();

}  // namespace veldrun::cli
