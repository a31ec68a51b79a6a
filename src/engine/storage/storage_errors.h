// The error kinds of engine storage and game-resource import; start-up's
// error report tells them apart by name. The file errors themselves live in
// engine/data/io_errors.h.
#pragma once

#include <string>

#include "engine/data/io_errors.h"
#include "engine/data/vfs/checksum_error.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(NoStorageError, Error, "No available/functional FS adapters found.");
VELDRUN_DEFINE_ERROR(DownloadError, Error, "");
VELDRUN_DEFINE_ERROR(ArchiveDownloadError, Error, "Archive download failed at start");

// "Game resource file not found: " + file + ". " + detail
class GameResFileNotFoundError : public Error {
 public:
  GameResFileNotFoundError(const std::string& file, const std::string& detail)
      : Error("GameResFileNotFoundError", "Game resource file not found: " + file + ". " + detail, {}) {}
};

}  // namespace veldrun
