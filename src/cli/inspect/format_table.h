// The formats `inspect` and `convert` handle: one entry per format, each
// defined in its own file beside this one.
#pragma once

#include <vector>

#include "cli/inspect/file_inspector.h"

namespace veldrun::cli {

const std::vector<FileInspector>& fileInspectors();
const std::vector<FileConverter>& fileConverters();

}  // namespace veldrun::cli
