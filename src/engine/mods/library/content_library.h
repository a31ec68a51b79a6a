// The content library: every content the program can run and whether it is
// ready. The built-in editions ("builtin:ra2", "builtin:yr", and
// "builtin:mental-omega" when the installation holds it) are ready when
// their required files are in storage; an installed mod ("mod:" + folder)
// when its base edition is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veldrun::mods {

struct LibraryItem {
  std::string id;    // content id
  std::string kind;  // "builtin" or "mod"
  std::optional<std::string> modId;
  std::string name;
  std::optional<std::string> version;
  std::string profileId;
  std::string baseProfile;  // "ra2" or "yr"
  std::vector<std::string> extensions;
  bool installed = false;
  bool ready = false;  // status "ready", else "needs-base"
};

// Which editions the files at the top of storage make complete.
struct InstalledEditions {
  bool ra2 = false;
  bool yr = false;
  bool mentalOmega = false;
};
InstalledEditions installedEditions(const std::filesystem::path& storageRoot);

std::vector<LibraryItem> listLibrary(const std::filesystem::path& storageRoot);

// The library's item of a content id, if it lists one.
std::optional<LibraryItem> findLibraryItem(const std::filesystem::path& storageRoot,
                                           std::string_view contentId);

}  // namespace veldrun::mods
