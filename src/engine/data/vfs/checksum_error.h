// A file whose checksum or content is not what it must be (a retail archive
// that fails its CRC, an empty MIX in an import).
#pragma once

#include "common/error.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(ChecksumError, Error, "");

}  // namespace veldrun
