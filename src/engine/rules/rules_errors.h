// The errors the rules database raises: content it cannot build a rules set
// from, and lookups outside a registry.
#pragma once

#include "common/error.h"

namespace veldrun::rules {

VELDRUN_DEFINE_ERROR(RulesError, Error, "Rules error");
// A lookup by index or id outside the registry.
VELDRUN_DEFINE_ERROR(RangeError, RulesError, "Index out of range");

}  // namespace veldrun::rules
