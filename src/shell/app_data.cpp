/*
 * Settles an override folder once at construction, or else asks the platform for the default on
 * each call, then appends the subfolder names. resolveFolder turns the platform's runtime_error
 * into a ShellError with the caller's prefix.
 */
#include "shell/app_data.h"

#include <filesystem>
#include <stdexcept>

#include "platform/user_folders.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {
constexpr const char* kAppDataFailure = "Could not resolve the app data folder: ";
constexpr const char* kModImportFailure = "Could not resolve the mod import folder: ";
}  // namespace

AppData::AppData(std::string folderOverride) {
  if (!folderOverride.empty()) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(folderOverride, ignored);
    // If no absolute path could be formed, the text is kept as given. Normalising works on the
    // text alone: "/data/./x/../y/" becomes "/data/y/", and the loop below drops the last slash.
    override_ = absolute.empty() ? folderOverride : absolute.lexically_normal().string();
    while (override_.size() > 1 && override_.back() == '/') override_.pop_back();
  }
}

std::string AppData::resolveFolder(const char* failurePrefix) const {
  if (!override_.empty()) return override_;
  try {
    return platform::defaultApplicationDataFolder();
  } catch (const std::runtime_error& e) {
    throw ShellError(failurePrefix + std::string(e.what()));
  }
}

std::string AppData::folder() const {
  return resolveFolder(kAppDataFailure);
}

std::string AppData::gameResourceRoot() const {
  return folder() + "/" + kGameResourceFolderName;
}

std::string AppData::modImportRoot() const {
  return resolveFolder(kModImportFailure) + "/" + kModImportFolderName;
}

}  // namespace veldrun::shell
