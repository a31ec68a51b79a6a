// The application-data folder and the two roots the shell derives from it:
// "gameres" (the committed game import) and "ra2-mod-imports" (this run's mod
// imports). Paths are derived afresh on every call; nothing is cached.
#pragma once

#include <string>

namespace veldrun::shell {

inline constexpr const char* kGameResourceFolderName = "gameres";
inline constexpr const char* kModImportFolderName = "ra2-mod-imports";

class AppData {
 public:
  // An empty `folderOverride` means the user's default data folder.
  explicit AppData(std::string folderOverride = {});

  // Each throws ShellError with its documented text when the folder cannot be
  // determined.
  std::string folder() const;            // "Could not resolve the app data folder: " + reason
  std::string gameResourceRoot() const;  // same failure text
  std::string modImportRoot() const;     // "Could not resolve the mod import folder: " + reason

 private:
  std::string resolveFolder(const char* failurePrefix) const;

  std::string override_;
};

}  // namespace veldrun::shell
