// The names inside the "mods" folder that are the installer's, never mods:
// the metadata and import-marker files at the top of a mod folder, and the
// work entries (staging, backup and extraction folders, the install lock),
// all recognised by one prefix after lower-casing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veldrun::mods {

inline constexpr const char* kMetadataFile = ".ra2-content.json";
inline constexpr const char* kImportMarkerFile = ".ra2-importing";

inline constexpr const char* kWorkPrefix = ".ra2-import-";
inline constexpr const char* kStagingPrefix = ".ra2-import-staging-";
inline constexpr const char* kBackupPrefix = ".ra2-import-backup-";
inline constexpr const char* kExtractionPrefix = ".ra2-import-extract-";
inline constexpr const char* kDownloadPrefix = ".ra2-import-download-";
inline constexpr const char* kInstallLockFile = ".ra2-import-lock";

// Staging, backup and extraction folders, downloads, the lock, and whatever else bears
// the installer's prefix.
bool isWorkEntry(std::string_view name);
bool isStagingFolder(std::string_view name);
bool isBackupFolder(std::string_view name);
bool isExtractionFolder(std::string_view name);
bool isDownloadFile(std::string_view name);

// The folder name a text gives: trimmed, lower-cased, every run of other
// characters than a-z, 0-9, "_" and "-" one "-", no "-" at either end;
// "imported-mod" when nothing is left.
std::string folderSlug(std::string_view text);

// A random version-4 UUID in its text form.
std::string randomUuid();

// prefix + target + "-" + UUID + "-" + attempt for the first attempt 0..99
// whose name `taken` does not report; throws Error "Could not allocate a
// unique content import directory" after 100.
std::string allocateWorkName(std::string_view prefix, std::string_view target,
                             const std::function<bool(const std::string&)>& taken);

// The target folder a backup folder was made for, or nullopt when the name
// is not a backup folder's.
std::optional<std::string> backupTarget(std::string_view name);

}  // namespace veldrun::mods
