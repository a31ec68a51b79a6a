/*
 * Loads and saves a small JSON record holding a fingerprint and a list of files with their sizes.
 * Reading is lenient in two stages: a fault in the outer document gives nullopt, while a fault in
 * one file entry drops just that entry. The writer's version number and the reader's check must
 * change together, or saved records will no longer load.
 */
#include "engine/bridge/seed_sentinel.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "common/log.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun::bridge {

std::optional<SeedSentinel> readSeedSentinel(const RealFileSystemDir& storage) {
  if (!storage.containsFile(kSeedSentinelName)) return std::nullopt;
  nlohmann::json parsed;
  try {
    // With exceptions turned off, malformed JSON gives a discarded value that fails the
    // is_object() check below; the catch handles errors from reading the file.
    parsed = nlohmann::json::parse(storage.getRawFile(kSeedSentinelName).readAsString(), nullptr, false);
  } catch (const Error&) {
    return std::nullopt;
  }
  // The object check comes first because value() throws on other types. A missing version becomes
  // null, which also differs from 1.
  if (!parsed.is_object() || parsed.value("version", nlohmann::json()) != 1) return std::nullopt;
  auto fingerprint = parsed.find("fingerprint");
  if (fingerprint == parsed.end() || !fingerprint->is_string()) return std::nullopt;
  SeedSentinel sentinel{fingerprint->get<std::string>(), {}};
  auto files = parsed.find("files");
  // The fingerprint still counts without a usable list, so the caller gets it with no files.
  if (files == parsed.end() || !files->is_array()) return sentinel;
  for (const nlohmann::json& entry : *files) {
    if (!entry.is_object()) continue;
    auto path = entry.find("path");
    auto size = entry.find("size");
    if (path == entry.end() || !path->is_string() || size == entry.end() || !size->is_number()) continue;
    double value = size->get<double>();
    if (!std::isfinite(value) || value < 0) continue;
    // The sentinel is ours, but it sits in storage anyone can edit: its
    // paths name files to delete, so they are held to the path rules.
    std::optional<std::string> normalized = tryNormalizeGamePath(path->get<std::string>());
    if (!normalized) {
      log::warn("nativeShell", "Ignoring the unsafe path {} in the seed sentinel",
                quotedName(path->get<std::string>()));
      continue;
    }
    // Unsigned sizes are read as integers because a double is exact only up to 2^53; a size
    // written as 12.0 takes the double branch.
    sentinel.files.push_back({std::move(*normalized), size->is_number_unsigned()
                                                          ? size->get<uint64_t>()
                                                          : static_cast<uint64_t>(value)});
  }
  return sentinel;
}

void writeSeedSentinel(RealFileSystemDir& storage, const std::string& fingerprint,
                       const std::vector<SeedFile>& files) {
  nlohmann::ordered_json sentinel;
  sentinel["version"] = 1;
  sentinel["fingerprint"] = fingerprint;
  sentinel["files"] = nlohmann::ordered_json::array();
  for (const SeedFile& file : files) sentinel["files"].push_back({{"path", file.path}, {"size", file.size}});
  storage.writeFile(VirtualFile::fromBytes(sentinel.dump(), kSeedSentinelName));
}

}  // namespace veldrun::bridge
