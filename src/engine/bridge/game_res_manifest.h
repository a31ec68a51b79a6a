// The game-resource manifest the shell serves with an import ("manifest.json")
// and its fingerprint, which tells one import generation from another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun::bridge {

struct SeedFile {
  std::string path;
  uint64_t size = 0;
};

struct SeedManifest {
  std::optional<std::string> generation;
  std::vector<SeedFile> files;
};

// Valid when `files` is an array whose every entry has a non-empty text path
// and an integer size from 0 to 2^53 - 1; nullopt otherwise (also for text
// that is not JSON).
std::optional<SeedManifest> parseSeedManifest(std::string_view json);

// The compact JSON of {version: 1, generation (when non-empty), files sorted
// by path then size}.
std::string canonicalManifestText(const SeedManifest& manifest);
// The SHA-256 of the canonical text as 64 lower-case hex digits.
std::string manifestFingerprint(const SeedManifest& manifest);

}  // namespace veldrun::bridge
