// The two files the installer keeps at the top of a mod folder: the metadata
// ".ra2-content.json" (what was installed, from what, for which edition, and
// every file with its size and SHA-256 so an installation can be verified
// later) and the import marker ".ra2-importing" that a folder holds for as
// long as it is not a complete installation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace veldrun::mods {

struct ContentFileRecord {
  std::string path;
  uint64_t size = 0;
  std::string sha256;  // lower-case hexadecimal
};

struct ContentMetadata {
  std::string id;  // the folder name
  std::string name;
  std::string version;
  std::optional<std::string> sourceName;
  std::string sourceKind;  // "directory" or "archives"
  std::string baseProfile;
  std::string runtimeProfile;
  std::vector<std::string> extensions;
  std::string importedAt;                // ISO 8601
  std::vector<ContentFileRecord> files;  // sorted by path
};

// The file's JSON: schemaVersion 1, the fields above in that order, two-space indented.
nlohmann::ordered_json metadataJson(const ContentMetadata& metadata);
std::string metadataText(const ContentMetadata& metadata);

// The recorded files of a metadata text; nullopt when it records none (an
// installation of an older version) or cannot be read.
std::optional<std::vector<ContentFileRecord>> recordedFiles(const nlohmann::json& metadata);

// The current time as "2024-05-01T12:34:56.789Z".
std::string isoTimeNow();
bool isIsoTime(const std::string& text);

// The marker's JSON: schemaVersion 1, kind "staging", the target id and the
// source's name (the id when the source has none).
std::string importMarkerText(const std::string& id, const std::optional<std::string>& sourceName);
// Whether a marker text is valid for `id`.
bool isImportMarkerFor(const std::string& text, const std::string& id);

}  // namespace veldrun::mods
