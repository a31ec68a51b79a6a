// The message shown when the game resources cannot be loaded: the strings'
// "ts:import_load_files_failed", two line breaks, and a detail chosen by the
// kind of error.
#pragma once

#include <exception>
#include <string>

#include "engine/data/strings/strings.h"

namespace veldrun::app {

struct LoadErrorReport {
  std::string message;
  // A storage input/output error: the start cannot go on, whatever is picked.
  bool fatal = false;
};

LoadErrorReport reportLoadError(const std::exception& error, const Strings& strings);

}  // namespace veldrun::app
