/*
 * Turns a game import's file list into JSON text and back. Writing reports failure by ShellError,
 * while reading answers nullopt, so a caller can treat a damaged manifest as no import.
 */
#include "shell/game_import/game_manifest.h"

#include <nlohmann/json.hpp>

#include "shell/clock.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

std::string newImportGeneration() {
  return "import-" + std::to_string(nanosecondsSinceEpoch());
}

std::string serializeManifest(const GameManifest& manifest) {
  // Made an array explicitly, so an empty file list is written as [] and parseManifest accepts it.
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const ManifestEntry& entry : manifest.files) {
    files.push_back(nlohmann::ordered_json{{"path", entry.path}, {"size", entry.size}});
  }
  nlohmann::ordered_json document{{"generation", manifest.generation}, {"files", std::move(files)}};
  try {
    // dump throws when a string is not valid UTF-8, which a file path can cause.
    return document.dump(2);
  } catch (const nlohmann::json::exception& e) {
    throw ShellError(std::string("Could not create the game-resource manifest: ") + e.what());
  }
}

std::optional<GameManifest> parseManifest(std::string_view json) {
  // With exceptions off, malformed text gives a discarded value, which fails the object test
  // below.
  nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (!document.is_object() || !document.contains("files") || !document["files"].is_array())
    return std::nullopt;
  GameManifest manifest;
  // A missing or non-text generation is tolerated and stays empty.
  if (auto generation = document.find("generation");
      generation != document.end() && generation->is_string()) {
    manifest.generation = generation->get<std::string>();
  }
  for (const nlohmann::json& entry : document["files"]) {
    if (!entry.is_object()) return std::nullopt;
    auto path = entry.find("path");
    auto size = entry.find("size");
    // A size of -1 or 1.5 is not unsigned, and one such entry rejects the whole manifest.
    if (path == entry.end() || !path->is_string() || size == entry.end() || !size->is_number_unsigned()) {
      return std::nullopt;
    }
    manifest.files.push_back({path->get<std::string>(), size->get<uint64_t>()});
  }
  return manifest;
}

}  // namespace veldrun::shell
