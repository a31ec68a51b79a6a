// The error a map raises when it cannot be used at all (missing required
// sections, broken packs, an unsupported theater).
#pragma once

#include "common/error.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(MapFileError, Error, "Invalid map file");

}  // namespace veldrun
