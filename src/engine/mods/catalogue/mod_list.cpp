/*
 * Merges installed and catalogue records into one list with a status for each mod. buildModList
 * pairs the records by id and leaves the status of each pair, or of a lone record, to
 * makeModListEntry.
 */
#include "engine/mods/catalogue/mod_list.h"

#include "common/error.h"
#include "common/text.h"

namespace veldrun::mods {

const char* modStatusName(ModStatus status) {
  switch (status) {
    case ModStatus::NotInstalled:
      return "not-installed";
    case ModStatus::Installed:
      return "installed";
    case ModStatus::UpdateAvailable:
      return "update-available";
  }
  return "not-installed";
}

ModListEntry makeModListEntry(const std::optional<ModMeta>& local, const std::optional<ModMeta>& remote) {
  // Versions are compared for equality, not order: local "1.2" against remote "1.1" is also an
  // update, and so is a version present on one side only. Name and description stay those of the
  // installed mod.
  if (local && remote && local->version != remote->version) {
    ModMeta meta = *local;
    meta.download = remote->download;
    meta.downloadSize = remote->downloadSize;
    meta.manualDownload = remote->manualDownload;
    meta.sha256 = remote->sha256;
    return {ModStatus::UpdateAvailable, std::move(meta), remote->version};
  }
  if (local) return {ModStatus::Installed, *local, std::nullopt};
  if (remote) return {ModStatus::NotInstalled, *remote, std::nullopt};
  throw Error("At least a local or remote meta must be specified");
}

std::vector<ModListEntry> buildModList(const std::vector<ModMeta>& local,
                                       const std::vector<ModMeta>& remote) {
  std::vector<ModListEntry> entries;
  // Marks the remote records already paired, so a second local record with the same id finds no
  // match and the final loop adds only unpaired ones.
  std::vector<bool> used(remote.size(), false);
  for (const ModMeta& mod : local) {
    std::optional<ModMeta> match;
    for (size_t i = 0; i < remote.size(); ++i) {
      if (!used[i] && text::equalsIgnoreCase(remote[i].id, mod.id)) {
        used[i] = true;
        match = remote[i];
        break;
      }
    }
    entries.push_back(makeModListEntry(mod, match));
  }
  for (size_t i = 0; i < remote.size(); ++i) {
    if (!used[i]) entries.push_back(makeModListEntry(std::nullopt, remote[i]));
  }
  return entries;
}

}  // namespace veldrun::mods
