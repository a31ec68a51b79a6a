// The one error the shell's commands fail with: a plain English text that is
// handed to the caller as it is (there are no error codes).
#pragma once

#include "common/error.h"

namespace veldrun::shell {

VELDRUN_DEFINE_ERROR(ShellError, Error, "");

}  // namespace veldrun::shell
