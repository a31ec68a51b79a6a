/*
 * Picks the per-user data folder from the environment, trying XDG_DATA_HOME before HOME; it
 * neither creates the folder nor checks that it exists.
 */
#include "platform/user_folders.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace veldrun::platform {

namespace {

// XDG requires absolute paths; a relative value is to be ignored.
const char* absoluteEnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  // Unset, empty and relative values all become null, so the caller moves on to its next choice.
  return (value && value[0] == '/') ? value : nullptr;
}

}  // namespace

std::string defaultApplicationDataFolder() {
  if (const char* dataHome = absoluteEnvironmentPath("XDG_DATA_HOME")) {
    return std::string(dataHome) + "/" + kApplicationFolderName;
  }
  if (const char* home = absoluteEnvironmentPath("HOME")) {
    return std::string(home) + "/.local/share/" + kApplicationFolderName;
  }
  throw std::runtime_error("neither XDG_DATA_HOME nor HOME names an absolute folder");
}

}  // namespace veldrun::platform
