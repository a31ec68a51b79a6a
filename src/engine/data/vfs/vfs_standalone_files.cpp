// Loose files of the installation mounted over every archive: INI, string
// tables, sprites, palettes and images anywhere in the tree, and top-level
// sounds, found under every suffix of their path.
#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/mem_archive.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun {

namespace {

// The five listed types count at any depth, but .wav only at the top: "a.wav" qualifies and
// "sounds/a.wav" does not.
bool isStandaloneFile(const std::string& path) {
  for (const char* extension : {".ini", ".csf", ".shp", ".pal", ".pcx"}) {
    if (text::endsWithIgnoreCase(path, extension)) return true;
  }
  return text::endsWithIgnoreCase(path, ".wav") && path.find('/') == std::string::npos;
}

// "INI/rulesmd.ini" -> "INI/rulesmd.ini", "rulesmd.ini".
std::vector<std::string_view> pathSuffixes(std::string_view path) {
  // The views point into the given path, which must outlive the result.
  std::vector<std::string_view> suffixes{path};
  for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
    suffixes.push_back(path.substr(slash + 1));
  }
  return suffixes;
}

}  // namespace

// Collects the loose files into one in-memory archive and mounts it at LooseOverride (500), above
// the game and mod layers but below map archives. Exclusions are compared with the leaf name, so
// they apply in every folder.
void VirtualFileSystem::loadStandaloneFiles(const CaseInsensitiveSet& exclusions) {
  log::info("VFS", "Loading standalone files into mem.archive...");
  auto archive = std::make_shared<MemArchive>();
  size_t added = 0;
  if (rfs_) {
    const RfsEntryIndex& index = rfs_->entryIndex();
    // Best record first, so the higher-precedence file wins a shared suffix.
    for (size_t position : index.entries) {
      const RfsEntry& entry = index.all[position];
      if (!isStandaloneFile(entry.path) || exclusions.contains(std::string(gamePathLeaf(entry.path))))
        continue;
      std::optional<VirtualFile> file;
      try {
        file = rfs_->openEntry(entry);
      } catch (const FileNotFoundError&) {
        log::warn("VFS", "Standalone file {} not found during VFS loadStandaloneFiles.", entry.path);
        continue;
      }
      bool registered = false;
      // A file is registered under its stored path and its effective path. Where the two share
      // suffixes, the check below skips the repeats.
      for (const std::string& path : {entry.path, entry.effectivePath}) {
        for (std::string_view suffix : pathSuffixes(path)) {
          // The first file to claim a suffix keeps it. With "a/x.ini" before "b/x.ini", plain
          // "x.ini" opens the first, while "b/x.ini" still reaches the second.
          if (archive->containsFile(suffix)) continue;
          archive->addFile(suffix, *file);
          registered = true;
        }
      }
      // Counts files, not names; a file whose suffixes were all taken adds nothing.
      added += registered ? 1 : 0;
    }
  }
  if (added == 0) {
    log::info("VFS", "No standalone files found or added to mem.archive.");
    return;
  }
  ArchiveDescriptorFields fields = ArchiveDescriptorFields::ofLayer(ResourceLayer::LooseOverride, "mod");
  fields.provenance = {"real-file-system"};
  addArchive(std::move(archive), "mem.archive", std::move(fields));
  log::info("VFS", "Added {} standalone files to mem.archive", added);
}

}  // namespace veldrun
