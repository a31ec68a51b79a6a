/*
 * Opens the storage folder in a fixed order: create it, open it, settle interrupted writes, then
 * try a write and a delete. Only a failed open becomes NoStorageError.
 */
#include "engine/storage/engine_storage.h"

#include <system_error>

#include "common/log.h"
#include "engine/storage/storage_errors.h"

namespace veldrun {

namespace {

constexpr const char* kAdapter = "native";
constexpr const char* kCheckFile = "_writecheck.tmp";

}  // namespace

RealFileSystemDir openEngineStorage(const std::filesystem::path& dataRoot, const std::string& folderName) {
  log::info("Storage", "Loading storage adapter \"{}\"...", kAdapter);
  std::filesystem::path root = dataRoot / folderName;
  std::error_code ec;
  // The error code is not examined; a root that cannot be opened shows when the RealFileSystemDir
  // is built below.
  std::filesystem::create_directories(root, ec);
  std::optional<RealFileSystemDir> storage;
  try {
    storage.emplace(root);
  } catch (const Error& e) {
    log::warn("Storage", "Storage adapter \"{}\" has no root: {}", kAdapter, e.what());
    throw NoStorageError();
  }
  // Runs before the test write, so leftovers of a crash are settled before anything new is
  // written.
  storage->recoverInterruptedWrites();
  try {
    storage->writeFile(VirtualFile::fromBytes(std::string_view("ok"), kCheckFile));
  } catch (const Error& e) {
    log::warn("Storage", "Storage adapter \"{}\" could not write a test file: {}", kAdapter, e.what());
  }
  try {
    // Tried even after a failed write, which also removes a test file left by an earlier run.
    storage->deleteFile(kCheckFile);
  } catch (const Error& e) {
    log::warn("Storage", "Could not remove the storage test file: {}", e.what());
  }
  log::info("Storage", "Storage adapter \"{}\" loaded successfully.", kAdapter);
  // The value inside an optional is not moved implicitly on return, hence the explicit move.
  return std::move(*storage);
}

}  // namespace veldrun
