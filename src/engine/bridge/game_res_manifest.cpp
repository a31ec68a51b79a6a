/*
 * Reads an import manifest strictly and reduces it to a canonical text whose SHA-256 identifies
 * the import. One bad file entry rejects the whole manifest, so a partial list never reaches the
 * caller. The files are sorted before hashing, so their order in the manifest does not matter. Any
 * change to the canonical text, even to its key order, makes fingerprints stored earlier stop
 * matching.
 */
#include "engine/bridge/game_res_manifest.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/text.h"

namespace veldrun::bridge {

namespace {

constexpr uint64_t kMaxSafeInteger = (uint64_t{1} << 53) - 1;

// Case-folded first, so the order does not depend on the letter case of
// names; ties broken by the exact text so it is total.
bool pathOrder(const SeedFile& a, const SeedFile& b) {
  int folded = text::compareIgnoreCase(a.path, b.path);
  if (folded != 0) return folded < 0;
  if (a.path != b.path) return a.path < b.path;
  return a.size < b.size;
}

}  // namespace

std::optional<SeedManifest> parseSeedManifest(std::string_view json) {
  // With exceptions turned off, malformed text gives a discarded value, tested on the next line.
  nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  auto files = parsed.find("files");
  if (files == parsed.end() || !files->is_array()) return std::nullopt;
  SeedManifest manifest;
  for (const nlohmann::json& entry : *files) {
    if (!entry.is_object()) return std::nullopt;
    auto path = entry.find("path");
    auto size = entry.find("size");
    if (path == entry.end() || !path->is_string() || path->get<std::string>().empty()) return std::nullopt;
    if (size == entry.end() || !(size->is_number_unsigned() || size->is_number_integer()))
      return std::nullopt;
    // An unsigned value of 2^63 or more turns negative in this conversion and is rejected here
    // too; a fraction such as 5.0 already failed the integer test.
    if (size->is_number_integer() && size->get<int64_t>() < 0) return std::nullopt;
    uint64_t value = size->get<uint64_t>();
    if (value > kMaxSafeInteger) return std::nullopt;
    manifest.files.push_back({path->get<std::string>(), value});
  }
  // Unlike a bad file entry, a generation that is not text is ignored.
  if (auto generation = parsed.find("generation"); generation != parsed.end() && generation->is_string()) {
    manifest.generation = generation->get<std::string>();
  }
  return manifest;
}

std::string canonicalManifestText(const SeedManifest& manifest) {
  std::vector<SeedFile> files = manifest.files;
  std::sort(files.begin(), files.end(), pathOrder);
  // The ordered type keeps keys as inserted; the plain one would sort them and change the text.
  nlohmann::ordered_json canonical;
  canonical["version"] = 1;
  if (manifest.generation && !manifest.generation->empty()) canonical["generation"] = *manifest.generation;
  canonical["files"] = nlohmann::ordered_json::array();
  for (const SeedFile& file : files) canonical["files"].push_back({{"path", file.path}, {"size", file.size}});
  return canonical.dump();
}

std::string manifestFingerprint(const SeedManifest& manifest) {
  std::string text = canonicalManifestText(manifest);
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : digest) {
    // High half first: byte 0x3F becomes "3f".
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 0xF]);
  }
  return hex;
}

}  // namespace veldrun::bridge
