// The archives beyond an edition's own: numbered expansions and other loose
// MIX files, archives nested inside mounted ones, profile layers deferred to
// match start, and campaign archives.
#include <chrono>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/vfs/archive_names.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun {

namespace {

bool hasMixExtension(std::string_view path) {
  return text::endsWithIgnoreCase(path, ".mix");
}

}  // namespace

// Mounts each file that the storage directories hold under this name, and returns true if at least
// one was mounted. A file that fails with an Error is logged and passed over, so one bad copy does
// not stop the others.
bool VirtualFileSystem::mountLayers(std::string_view name, bool campaignOnly,
                                    std::optional<ResourceLayer> everyLayerAt) {
  if (!rfs_) return false;
  bool mounted = false;
  for (RealFileSystem::LayerFile& layer : rfs_->openFilesFromLayers(name)) {
    // Without everyLayerAt, directory 0 mounts at ModCore (300) and any other directory at
    // ModPatch (400). The stack keeps higher priorities first, so files from the later directories
    // win over those from directory 0.
    ArchiveDescriptorFields fields = ArchiveDescriptorFields::ofLayer(
        everyLayerAt.value_or(layer.directoryIndex == 0 ? ResourceLayer::ModCore : ResourceLayer::ModPatch),
        "mod");
    // These mounts share one name, so path and directory index go into the id to tell them apart.
    // allowDuplicateName below is needed for the same reason: without it addArchive would refuse
    // the second file.
    fields.id = std::string(name) + ":" + layer.path + ":" + std::to_string(layer.directoryIndex);
    fields.campaignOnly = campaignOnly;
    fields.provenance = {layer.path};
    try {
      mounted |= addArchive(std::make_shared<MixFile>(layer.file.stream(), mixKey_), name, std::move(fields),
                            {.allowDuplicateName = true});
    } catch (const Error& e) {
      log::warn("VFS", "Failed to create archive from {}: {}", quotedName(layer.path), e.what());
    }
  }
  return mounted;
}

// Tries the storage directories first, and if any of them supplies the archive, the given entry is
// not used. Otherwise the entry is opened directly, or, when there is none, the name is looked up
// through addMixFile, which also finds archives nested in mounted ones.
bool VirtualFileSystem::mountExtraArchive(const std::string& name, const RfsEntry* entry, bool campaignOnly) {
  if (mountLayers(name, campaignOnly)) return true;
  ArchiveDescriptorFields fields = extraArchiveDescriptor(name);
  fields.campaignOnly = campaignOnly;
  // An ordinary archive passes empty fields so that addMixFile can fill them from the containing
  // archive or from the name's defaults. A campaign archive passes its own, because the
  // campaignOnly mark must not be replaced by the container's.
  if (!entry) return addMixFile(name, campaignOnly ? fields : ArchiveDescriptorFields{});
  try {
    fields.provenance = {entry->path};
    return addArchive(std::make_shared<MixFile>(rfs_->openEntry(*entry).stream(), mixKey_), name,
                      std::move(fields));
  } catch (const Error& e) {
    log::warn("VFS", "Failed to create archive from {}: {}", quotedName(entry->path), e.what());
    return false;
  }
}

// Looks for either of two signs in the full index: a file whose name, once its copy suffix is
// removed, is that of a campaign archive, or any file below one of the profile's campaign roots.
bool VirtualFileSystem::hasCampaignContent(const GameProfile& profile) const {
  if (!rfs_) return false;
  for (const RfsEntry& entry : rfs_->entryIndex().all) {
    if (isCampaignArchiveLeaf(parseCopySuffix(gamePathLeaf(entry.path)).canonicalSegment)) return true;
    for (const std::string& root : profile.campaignRoots) {
      // The added slash keeps a root "Foo" from matching "Foobar/x.ini".
      if (text::startsWithIgnoreCase(entry.path, root + "/")) return true;
    }
  }
  return false;
}

// Deferral needs a request, at least one file name override, and every override's target present
// as a loose file. If campaign content exists, at least one of the profile's campaign INI files
// must be there too. Otherwise the profile archives are mounted at once.
bool VirtualFileSystem::deferralApplies(const GameProfile& profile, bool requested) const {
  if (!requested || profile.fileNameOverrides.empty()) return false;
  for (const auto& [from, to] : profile.fileNameOverrides) {
    if (!findRfsEntry(to)) return false;
  }
  if (!hasCampaignContent(profile)) return true;
  return std::any_of(profile.campaignIniFiles.begin(), profile.campaignIniFiles.end(),
                     [&](const std::string& ini) { return findRfsEntry(ini) != nullptr; });
}

// Works in two steps: first the names the profile knows, in the order extraMixNames gives them,
// then whatever other MIX files storage lists. Campaign archives are only counted in the second
// step; loadCampaignArchives mounts them.
void VirtualFileSystem::loadExtraMixFiles(const GameProfile& profile, ExtraMixOptions options) {
  log::info("VFS", "Loading extra mix files...");
  if (!rfs_) {
    log::info("VFS", "No real file system is mounted; skipping loose extra MIX discovery.");
    return;
  }
  bool defer = deferralApplies(profile, options.deferProfileArchives);
  CaseInsensitiveSet collected;
  size_t deferredCount = 0, campaignSkipped = 0;
  for (const std::string& name : extraMixNames(profile)) {
    const RfsEntry* entry = rfs_->findRfsEntry(name);
    if (!entry) continue;
    // Recorded before the deferral check, because a deferred archive is not in the stack and
    // hasArchive could not keep the scan below from mounting it early.
    collected.insert(name);
    if (defer) {
      // The entry is copied, so the later mount opens this same file without another lookup.
      deferred_.push_back({name, *entry, extraArchiveDescriptor(name)});
      ++deferredCount;
      continue;
    }
    mountExtraArchive(name, entry, false);
  }

  CaseInsensitiveSet implicit;
  // Names on this list are passed over in the scan below, whichever edition the profile has.
  for (const std::string& name : implicitMixNames(GameEdition::YurisRevenge)) implicit.insert(name);
  const RfsEntryIndex& index = rfs_->entryIndex();
  for (const RfsEntry& entry : rfs_->listRfsFileEntries()) {
    std::string_view leaf = gamePathLeaf(entry.path);
    if (!hasMixExtension(leaf)) continue;
    CopySuffix suffix = parseCopySuffix(leaf);
    // A duplicate copy of a file that exists under its own name is that file.
    if (suffix.copyIndex > 0 && index.byLeaf.contains(text::toLowerAscii(suffix.canonicalSegment))) continue;
    const std::string& canonicalLeaf = suffix.canonicalSegment;
    if (implicit.contains(canonicalLeaf) || collected.contains(canonicalLeaf)) continue;
    if (isCampaignArchiveLeaf(canonicalLeaf)) {
      ++campaignSkipped;
      continue;
    }
    // Recorded before mounting, so a file with the same leaf name in another folder is not tried
    // again, even if this mount fails.
    collected.insert(canonicalLeaf);
    if (!hasArchive(canonicalLeaf)) mountExtraArchive(canonicalLeaf, &entry, false);
  }

  if (!options.deferMapArchives) loadMapArchives(profile);
  std::string summary = "Finished loading extra mix files";
  if (deferredCount) summary += "; deferred " + std::to_string(deferredCount) + " profile layers";
  if (campaignSkipped) summary += "; skipped " + std::to_string(campaignSkipped) + " campaign archives";
  log::info("VFS", "{}.", summary);
}

// Mounts the profile's archives that lie inside archives already in the stack. With deferral they
// are only noted in deferred_, for loadDeferredExtraMixFiles to mount later.
void VirtualFileSystem::loadNestedMixFiles(const GameProfile& profile, bool deferProfileArchives) {
  auto started = std::chrono::steady_clock::now();
  bool defer = deferralApplies(profile, deferProfileArchives);
  size_t candidates = 0, loaded = 0, deferredCount = 0;
  std::vector<std::string> names = extraMixNames(profile);
  auto isDeferred = [&](const std::string& name) {
    return std::any_of(deferred_.begin(), deferred_.end(),
                       [&](const Deferred& d) { return text::equalsIgnoreCase(d.name, name); });
  };
  // An archive mounted in one pass can reveal others for the next. If b.mix lies in a.mix but is
  // listed before it, pass one misses b.mix and mounts a.mix, and pass two finds b.mix. A pass
  // that mounts nothing ends the search, since another would see the same stack.
  for (int pass = 0; pass < 3; ++pass) {
    size_t mountedThisPass = 0;
    for (const std::string& name : names) {
      if (hasArchive(name) || isDeferred(name)) continue;
      ++candidates;
      if (!fileExists(name)) continue;
      if (defer) {
        // No entry is stored because the name was found in the stack; mountExtraArchive then
        // resolves it by name.
        deferred_.push_back({name, std::nullopt, {}});
        ++deferredCount;
        continue;
      }
      // Nested archives take the layer of the archive that holds them.
      if (addMixFile(name)) ++loaded, ++mountedThisPass;
    }
    if (mountedThisPass == 0) break;
  }
  auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
          .count();
  std::string deferredText = deferredCount ? ", deferred " + std::to_string(deferredCount) : "";
  log::info("VFS", "Nested MIX discovery checked {} candidates, loaded {} archives{} in {} ms.", candidates,
            loaded, deferredText, elapsed);
  // Comes last because the archives just mounted may hold audio banks or their index files.
  loadAudioBagFiles();
}

// Mounts what the two loaders above put off, then repeats the nested search without deferral,
// since the new archives may contain more. Once it has completed, further calls do nothing.
void VirtualFileSystem::loadDeferredExtraMixFiles(const GameProfile& profile) {
  if (deferredLoaded_) return;
  for (const Deferred& deferred : deferred_) {
    if (hasArchive(deferred.name)) continue;
    if (!mountExtraArchive(deferred.name, deferred.entry ? &*deferred.entry : nullptr, false)) {
      log::warn("VFS", "Could not load deferred profile archive {}.", quotedName(deferred.name));
    }
  }
  // A failure above propagates and leaves the flag clear, so the next call retries.
  loadNestedMixFiles(profile, false);
  // Cleared only after the nested search, which skips names still listed here; a deferred archive
  // that failed above is therefore not tried a second time in the same call.
  deferred_.clear();
  deferredLoaded_ = true;
}

// Names given by the caller replace the profile's candidates and also switch off the scan of
// storage. The report lists what was mounted and what was found but could not be mounted;
// candidates found nowhere appear in neither list.
CampaignArchiveReport VirtualFileSystem::loadCampaignArchives(const GameProfile& profile,
                                                              const std::vector<std::string>& names) {
  CaseInsensitiveSet candidates;
  for (const std::string& name : names.empty() ? campaignArchiveCandidates(profile) : names)
    candidates.insert(name);
  if (names.empty() && rfs_) {
    for (const RfsEntry& entry : rfs_->listRfsFileEntries()) {
      std::string leaf = parseCopySuffix(gamePathLeaf(entry.path)).canonicalSegment;
      if (isCampaignArchiveLeaf(leaf)) candidates.insert(leaf);
    }
  }
  CampaignArchiveReport report;
  CaseInsensitiveSet handled;
  for (int pass = 0; pass < 3; ++pass) {
    size_t mountedThisPass = 0;
    for (const std::string& name : candidates) {
      // A name not found yet stays unhandled, so a later pass can still find it inside an archive
      // mounted meanwhile. A name that was found is tried once, whether or not it mounts.
      if (handled.contains(name) || (!findRfsEntry(name) && !fileExists(name))) continue;
      handled.insert(name);
      bool campaignOnly = isCampaignArchiveLeaf(gamePathLeaf(name));
      ArchiveDescriptorFields fields = ArchiveDescriptorFields::ofLayer(ResourceLayer::ModPatch, "mod");
      fields.campaignOnly = campaignOnly;
      if (mountLayers(name, campaignOnly, ResourceLayer::ModPatch) || addMixFile(name, fields)) {
        ++mountedThisPass;
        // The descriptor exists here because both calls succeed only with this name in the stack.
        // Several directory copies give one report entry, that of the first in precedence.
        report.loaded.push_back(ArchiveMatch::of(*getArchiveDescriptor(name)));
      } else {
        log::warn("VFS", "Could not load campaign archive {}.", quotedName(name));
        report.skipped.push_back(name);
      }
    }
    if (mountedThisPass == 0) break;
  }
  std::sort(report.loaded.begin(), report.loaded.end(),
            [](const ArchiveMatch& a, const ArchiveMatch& b) { return a.archive < b.archive; });
  std::sort(report.skipped.begin(), report.skipped.end());
  // Recorded by name so that listFiles can include these INI files even when the archive holding
  // them cannot list its contents.
  for (const std::string& ini : campaignIniCandidates(profile)) {
    if (fileExists(ini) || findRfsEntry(ini)) recordListedFile(ini);
  }
  return report;
}

}  // namespace veldrun
