/*
 * Turns the installer's records into JSON text and reads back the parts that later checks need.
 * Writing goes through an ordered JSON type, so members appear in the order they are assigned.
 * Reading is strict and does not throw on malformed input: it answers nullopt or false, and the
 * caller decides what that means.
 */
#include "engine/mods/install/content_metadata.h"

#include <fmt/format.h>

#include <chrono>
#include <regex>

namespace veldrun::mods {

using Json = nlohmann::ordered_json;

Json metadataJson(const ContentMetadata& metadata) {
  Json json = {
      {"schemaVersion", 1}, {"id", metadata.id}, {"name", metadata.name}, {"version", metadata.version}};
  // Without a source name the member is left out, not written as null.
  if (metadata.sourceName) json["sourceName"] = *metadata.sourceName;
  json["sourceKind"] = metadata.sourceKind;
  json["baseProfile"] = metadata.baseProfile;
  json["runtimeProfile"] = metadata.runtimeProfile;
  json["extensions"] = metadata.extensions;
  json["importedAt"] = metadata.importedAt;
  Json files = Json::array();
  for (const ContentFileRecord& file : metadata.files)
    files.push_back({{"path", file.path}, {"size", file.size}, {"sha256", file.sha256}});
  json["files"] = std::move(files);
  return json;
}

std::string metadataText(const ContentMetadata& metadata) {
  // dump throws on text that is not valid UTF-8, so such a name or path fails here and no text is
  // returned.
  return metadataJson(metadata).dump(2) + "\n";
}

// All or nothing: one malformed record makes the whole list nullopt, so a caller never works with
// part of an installation. An empty array is a valid list of no files and differs from nullopt.
std::optional<std::vector<ContentFileRecord>> recordedFiles(const nlohmann::json& metadata) {
  if (!metadata.is_object()) return std::nullopt;
  auto files = metadata.find("files");
  if (files == metadata.end() || !files->is_array()) return std::nullopt;
  std::vector<ContentFileRecord> records;
  for (const nlohmann::json& file : *files) {
    // The size must be held as an unsigned number. Parsing gives that for 12 but not for -1 or
    // 12.0, so the conversion to uint64_t below cannot wrap.
    if (!file.is_object() || !file.contains("path") || !file["path"].is_string() || !file.contains("size") ||
        !file["size"].is_number_unsigned() || !file.contains("sha256") || !file["sha256"].is_string()) {
      return std::nullopt;
    }
    records.push_back({file["path"], file["size"], file["sha256"]});
  }
  return records;
}

std::string isoTimeNow() {
  using namespace std::chrono;
  auto now = time_point_cast<milliseconds>(system_clock::now());
  // Splits the UTC time into its date and the rest of the day: 45,296,789 ms after midnight become
  // 12:34:56.789.
  auto days = floor<std::chrono::days>(now);
  year_month_day date{days};
  hh_mm_ss time{now - days};
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(),
                     time.subseconds().count());
}

// Checks the shape of the whole text, not the ranges: month 99 passes, while a time without a zone
// does not.
bool isIsoTime(const std::string& text) {
  static const std::regex pattern(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2}))");
  return std::regex_match(text, pattern);
}

std::string importMarkerText(const std::string& id, const std::optional<std::string>& sourceName) {
  return Json{{"schemaVersion", 1}, {"kind", "staging"}, {"id", id}, {"sourceName", sourceName.value_or(id)}}
             .dump(2) +
         "\n";
}

// With exceptions off, unreadable text parses to a discarded value, which is not an object and
// gives false. Both members are tested for presence and type before they are compared; "kind" and
// "sourceName" play no part.
bool isImportMarkerFor(const std::string& text, const std::string& id) {
  nlohmann::json marker = nlohmann::json::parse(text, nullptr, false);
  return marker.is_object() && marker.contains("schemaVersion") &&
         marker["schemaVersion"].is_number_integer() && marker["schemaVersion"] == 1 &&
         marker.contains("id") && marker["id"].is_string() && marker["id"] == id;
}

}  // namespace veldrun::mods
