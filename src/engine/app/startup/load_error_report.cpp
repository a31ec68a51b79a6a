/*
 * Turns an exception from loading game resources into a message for the user and a flag that says
 * whether asking for other resources makes sense. The error's name is tried first, then its type
 * or text, and the first match decides the detail added to a general sentence.
 */
#include "engine/app/startup/load_error_report.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/storage/storage_errors.h"

namespace veldrun::app {

namespace {

bool mentionsOutOfMemory(std::string_view text) {
  const std::string lower = text::toLowerAscii(text);
  // Matches in any letter case and anywhere in the text, so "Bad Allocation" counts too.
  return lower.find("out of memory") != std::string::npos || lower.find("allocation") != std::string::npos;
}

}  // namespace

LoadErrorReport reportLoadError(const std::exception& error, const Strings& strings) {
  const Error* named = dynamic_cast<const Error*>(&error);
  // Exceptions from outside the Error family have no name, so only the type and text tests can
  // match them.
  const std::string name = named ? named->name() : "";
  const std::string text = error.what();
  std::string detail;
  bool fatal = false;
  if (name == "ChecksumError") {
    detail = strings.get("ts:import_checksum_mismatch", text);
  } else if (name == "FileNotFoundError" || name == "GameResFileNotFoundError") {
    detail = strings.get("ts:import_file_not_found", text);
  } else if (name == "DownloadError") {
    detail = strings.get("ts:downloadfailed");
  } else if (name == "NoStorageError") {
    detail = strings.get("ts:import_no_storage");
  } else if (dynamic_cast<const std::bad_alloc*>(&error) || mentionsOutOfMemory(text)) {
    detail = strings.get("ts:gameinitoom");
  } else if (name == "StorageQuotaError") {
    detail = strings.get("ts:storage_quota_exceeded");
  } else if (dynamic_cast<const IOError*>(&error)) {
    detail = strings.get("ts:storage_io_error");
    // The only fatal case. The names tested above come first, so an IOError that bears one of them
    // gets its own text and is not fatal.
    fatal = true;
  } else {
    // An unknown failure shows the user just the general sentence; its own text goes to the log.
    log::error("GameRes", "Loading the game resources failed: {}", text);
  }
  std::string message = strings.get("ts:import_load_files_failed");
  if (!detail.empty()) message += "\n\n" + detail;
  return {message, fatal};
}

}  // namespace veldrun::app
