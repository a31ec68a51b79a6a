// The mod list: installed mods and catalogue entries matched by id, each
// with its status (not installed, installed, an update available).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/mods/catalogue/mod_meta.h"

namespace veldrun::mods {

enum class ModStatus { NotInstalled = 0, Installed = 1, UpdateAvailable = 2 };

// "not-installed", "installed", "update-available".
const char* modStatusName(ModStatus status);

struct ModListEntry {
  ModStatus status = ModStatus::NotInstalled;
  ModMeta meta;
  std::optional<std::string> latestVersion;
};

// Both records: an update when the versions differ (the local record with
// the remote download fields), else installed; only one: installed or not
// installed. Throws Error when both are absent.
ModListEntry makeModListEntry(const std::optional<ModMeta>& local, const std::optional<ModMeta>& remote);

// Every local record with the remote record of the same id (ignoring case,
// each remote record used once), then the remote records left.
std::vector<ModListEntry> buildModList(const std::vector<ModMeta>& local, const std::vector<ModMeta>& remote);

}  // namespace veldrun::mods
