// Mounting archives by name: MIX files found loose or inside the stack,
// audio banks, the implicit archives of an edition, and map archives.
#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/vfs/archive_names.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun {

namespace {

// Copies what decides precedence and use, but neither id nor provenance, which belong to the
// nested archive itself. As the priority is copied too, the nested archive goes behind its
// container in the stack, and the container's own files win a shared name.
ArchiveDescriptorFields inheritedFrom(const ArchiveDescriptor& container) {
  ArchiveDescriptorFields fields;
  fields.layer = container.layer;
  fields.priority = container.priority;
  fields.source = container.source;
  fields.profile = container.profile;
  fields.campaignOnly = container.campaignOnly;
  return fields;
}

bool listsName(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return text::equalsIgnoreCase(n, name); });
}

}  // namespace

const RfsEntry* VirtualFileSystem::findRfsEntry(std::string_view name) const {
  return rfs_ ? rfs_->findRfsEntry(name) : nullptr;
}

std::vector<RfsEntry> VirtualFileSystem::listRfsFileEntries() const {
  return rfs_ ? rfs_->listRfsFileEntries() : std::vector<RfsEntry>{};
}

std::vector<std::string> VirtualFileSystem::listRfsFiles() const {
  std::vector<std::string> paths;
  for (const RfsEntry& entry : listRfsFileEntries()) paths.push_back(entry.path);
  return paths;
}

// Prefers a loose file over the stack. A null container in the result marks a loose file, and the
// mounting code relies on that to decide whether there is an archive to inherit from. Only
// FileNotFoundError leads to the fallback; other errors reach the caller.
std::optional<ResolvedFile> VirtualFileSystem::resolveFileWithRfs(std::string_view name) const {
  if (const RfsEntry* entry = findRfsEntry(name)) {
    try {
      return ResolvedFile{rfs_->openEntry(*entry), nullptr, {entry->path}};
    } catch (const FileNotFoundError&) {
      // Gone since the index was built: fall back to the stack.
    }
  }
  std::optional<Found> found = findFile(name);
  if (!found) return std::nullopt;
  // Extends the container's chain by this file: inner.mix found in an archive with provenance
  // {"outer.mix"} gets {"outer.mix", "inner.mix"}.
  std::vector<std::string> provenance = found->descriptor->provenance;
  provenance.push_back(tryNormalizeGamePath(name).value_or(std::string(name)));
  return ResolvedFile{std::move(found->file), found->descriptor, std::move(provenance)};
}

// A miss is logged and returned as an empty optional, unlike openFile, which throws.
std::optional<VirtualFile> VirtualFileSystem::openFileWithRfs(std::string_view name) const {
  std::optional<ResolvedFile> resolved = resolveFileWithRfs(name);
  if (!resolved) {
    log::warn("VFS", "File {} not found in VFS, returning undefined", quotedName(name));
    return std::nullopt;
  }
  return std::move(resolved->file);
}

// Opens a MIX file by name and mounts it. With options.required, a missing or unreadable archive
// throws; otherwise it is logged and gives false.
bool VirtualFileSystem::addMixFile(std::string_view name, ArchiveDescriptorFields fields,
                                   AddMixOptions options) {
  // Already mounted counts as success, but the caller's fields are then not applied to the
  // existing mount.
  if (hasArchive(name)) {
    log::info("VFS", "Archive {} already loaded, skipping.", quotedName(name));
    return true;
  }
  std::optional<ResolvedFile> resolved = resolveFileWithRfs(name);
  if (!resolved) {
    if (options.required) {
      throw FileNotFoundError("Required archive " + quotedName(name) +
                              " not found in imported storage or mounted archives.");
    }
    log::warn("VFS", "Could not open {} via RFS to add as archive.", quotedName(name));
    return false;
  }
  std::shared_ptr<const Archive> archive;
  try {
    archive = std::make_shared<MixFile>(resolved->file.stream(), mixKey_);
  } catch (const Error& e) {
    if (options.required) throw;
    log::warn("VFS", "Failed to create archive from {}: {}", quotedName(name), e.what());
    return false;
  }
  ArchiveDescriptorFields base = defaultDescriptorFor(name);
  // The caller's fields win over those of the container, which win over the defaults for the name.
  // The container pointer leads into stack_, so it must be read before addArchive inserts there.
  if (resolved->container) base = inheritedFrom(*resolved->container).over(base);
  ArchiveDescriptorFields merged = fields.over(base);
  // Provenance always comes from where the file was actually found, even if the caller set one.
  merged.provenance = std::move(resolved->provenance);
  addArchive(std::move(archive), name, std::move(merged));
  return true;
}

// Mounts an audio bank from two files, the bank and its index, each of which may be loose or
// inside an archive. Layer and provenance follow the bank, not the index. Without a registered
// factory the bank is skipped.
bool VirtualFileSystem::addBagFile(std::string_view name) {
  if (hasArchive(name)) return true;
  if (!audioBagFactory_) {
    log::debug("VFS", "No audio bank reader is registered; skipping {}.", quotedName(name));
    return false;
  }
  std::string idxName = audioIndexNameFor(name);
  try {
    std::optional<ResolvedFile> bag = resolveFileWithRfs(name);
    std::optional<ResolvedFile> idx = resolveFileWithRfs(idxName);
    // Names the half that is missing: the index if the bank was found, otherwise the bank.
    if (!bag || !idx) throw FileNotFoundError("File " + quotedName(bag ? idxName : name) + " not found");
    std::shared_ptr<const Archive> archive = audioBagFactory_(std::move(bag->file), std::move(idx->file));
    ArchiveDescriptorFields fields = defaultDescriptorFor(name);
    if (bag->container) fields = inheritedFrom(*bag->container).over(fields);
    fields.provenance = std::move(bag->provenance);
    addArchive(std::move(archive), name, std::move(fields));
    return true;
  } catch (const Error& e) {
    log::warn("VFS", "Failed to add BAG file {}: {}", quotedName(name), e.what());
    return false;
  }
}

// Runs after the implicit archives and again after the nested ones. Banks already mounted are
// skipped, so a repeated call adds only those that have become available since. An absent bank is
// passed over silently, while a bank without its index is logged.
void VirtualFileSystem::loadAudioBagFiles() {
  auto present = [&](const std::string& name) { return findRfsEntry(name) != nullptr || fileExists(name); };
  for (const std::string& bag : audioBagNames()) {
    if (hasArchive(bag) || !present(bag)) continue;
    std::string idx = audioIndexNameFor(bag);
    if (!present(idx)) {
      log::warn("VFS", "IDX file {} not found for BAG file {}.", quotedName(idx), quotedName(bag));
      continue;
    }
    addBagFile(bag);
  }
}

void VirtualFileSystem::loadImplicitMixFiles(const GameProfile& profile) {
  log::info("VFS", "Initializing implicit mix files...");
  for (const std::string& name : implicitMixNames(profile.edition)) {
    // There is a single pass, so an archive nested in another is found only if its container comes
    // earlier in the list. Only names in the profile's requiredFiles throw when they cannot be
    // mounted.
    addMixFile(name, {}, {.required = listsName(profile.requiredFiles, name)});
  }
  log::info("VFS", "Finished initializing implicit mix files.");
  loadAudioBagFiles();
}

void VirtualFileSystem::loadMapArchives(const GameProfile& profile) {
  // Set before any work, so loadDeferredMapArchives will not run this again, even if there is no
  // storage or some maps fail to open.
  mapArchivesLoaded_ = true;
  if (!rfs_) return;
  const RfsEntryIndex& index = rfs_->entryIndex();
  for (size_t position : index.entries) {
    const RfsEntry& entry = index.all[position];
    // The .yro extension counts as a map only for the Yuri's Revenge edition, .mmx for every
    // edition.
    bool isMap =
        text::endsWithIgnoreCase(entry.path, ".mmx") ||
        (profile.edition == GameEdition::YurisRevenge && text::endsWithIgnoreCase(entry.path, ".yro"));
    // The whole path serves as the mount name, so maps with the same leaf name in different
    // folders can both be mounted.
    if (!isMap || hasArchive(entry.path)) continue;
    std::optional<VirtualFile> file;
    try {
      file = rfs_->openEntry(entry);
    } catch (const Error&) {
      log::warn("VFS", "Could not open RFS file {} for map archive loading.", entry.path);
      continue;
    }
    try {
      // MapOverride (600) lies above LooseOverride (500), so a file in a map archive wins over a
      // loose file of the same name.
      ArchiveDescriptorFields fields = ArchiveDescriptorFields::ofLayer(ResourceLayer::MapOverride, "map");
      fields.provenance = {entry.path};
      addArchive(std::make_shared<MixFile>(file->stream(), mixKey_), entry.path, std::move(fields));
    } catch (const Error& e) {
      log::warn("VFS", "Failed to create archive from {}: {}", quotedName(entry.path), e.what());
    }
  }
}

void VirtualFileSystem::loadDeferredMapArchives(const GameProfile& profile) {
  if (!mapArchivesLoaded_) loadMapArchives(profile);
}

}  // namespace veldrun
