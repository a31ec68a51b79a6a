// Fills the application's string table in its fixed order: at start-up the
// engine's own CSF and locale file, and once the virtual file system is
// mounted the game's tables, the expansion's, the profile's, and finally the
// built-in fallbacks for labels still missing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/strings/strings.h"
#include "engine/data/vfs/game_profile.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun {

// Reads one of the application's resources by its path below the resource
// folder ("ra2/general.csf", "locale/en-US.json"); nullopt when absent.
using ResourceFetcher = std::function<std::optional<std::vector<uint8_t>>(std::string_view path)>;

// The files compiled into the executable (common/embedded_files.h).
ResourceFetcher embeddedResourceFetcher();

struct ApplicationStringSettings {
  std::string csfFile = "ra2/general.csf";  // `csfFile` of the configuration
  std::string defaultLocale = "en-US";
};

// The CSF named by the settings, then the locale file of that CSF's language
// (else the default locale), both in layer "application-fallback".
void loadApplicationStrings(Strings& strings, const ResourceFetcher& fetch,
                            const ApplicationStringSettings& settings);

// The game's tables from the VFS: ra2.csf and general.csf ("retail-base"),
// for Yuri's Revenge ra2md.csf, generalmd.csf, stringtable00.csf and
// stringtable01.csf ("retail-expansion"), then `profileFiles` ("profile"),
// then the built-in fallbacks for labels still missing.
void mergeGameStrings(Strings& strings, const VirtualFileSystem& vfs, GameEdition edition,
                      std::span<const std::string> profileFiles = {});

}  // namespace veldrun
