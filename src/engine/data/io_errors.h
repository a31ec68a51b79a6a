// The errors file access raises; callers tell them apart by class (a lookup
// that fails with FileNotFoundError is retried elsewhere, anything else
// propagates).
#pragma once

#include "common/error.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(IOError, Error, "");
VELDRUN_DEFINE_ERROR(FileNotFoundError, Error, "");
VELDRUN_DEFINE_ERROR(StorageQuotaError, Error, "Storage quota exceeded");
VELDRUN_DEFINE_ERROR(NameNotAllowedError, IOError, "File name is not allowed");

// Reading past the end of a stream's window.
VELDRUN_DEFINE_ERROR(StreamReadError, Error, "");
// Writing past the end of a fixed-size stream.
VELDRUN_DEFINE_ERROR(StreamOverflowError, Error,
                     "DataStream buffer overflow: dynamicSize is false and operation exceeds buffer limit.");

}  // namespace veldrun
