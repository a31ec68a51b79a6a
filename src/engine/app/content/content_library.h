// The content library: which editions and installed mods can be played from
// engine storage, and which wait for their base edition's files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/content/content_id.h"

namespace veldrun {
class RealFileSystemDir;
}

namespace veldrun::app {

inline constexpr const char* kModsFolder = "mods";
inline constexpr const char* kModContentMetadataFile = ".ra2-content.json";
inline constexpr const char* kModImportMarkerFile = ".ra2-importing";

enum class ContentStatus { Ready, NeedsBase };

struct ContentLibraryItem {
  std::string id;  // a content id
  ContentKind kind = ContentKind::Builtin;
  std::optional<std::string> modId;
  std::string name;
  std::optional<std::string> version;
  std::string profileId;
  std::string baseProfile;  // "ra2" or "yr"
  std::vector<std::string> extensions;
  bool installed = false;
  ContentStatus status = ContentStatus::NeedsBase;
};

// Without storage the two editions, neither installed. Otherwise the editions
// ("builtin:mental-omega" only when the files indicate it), then one item per
// complete mod folder under "mods" (neither a work folder nor marked as
// importing, with metadata naming it), in folder order.
std::vector<ContentLibraryItem> listContentLibrary(const RealFileSystemDir* storage);

// The item of `id` that can be played now, or nullopt.
std::optional<ContentLibraryItem> readyContent(const std::vector<ContentLibraryItem>& library,
                                               std::string_view id);

// The edition the storage root's files hold: `yr` when Yuri's Revenge's
// required files are all present (`mental-omega` when the files indicate
// it), else `ra2`.
std::string detectStoredEdition(const std::vector<std::string>& rootFiles);

}  // namespace veldrun::app
