/*
 * Prepares an engine's virtual file system for play, with the checks ahead of the loading.
 * mountGameResources sets up the file system for the profile, then runs checkRequiredFiles and
 * checkRetailChecksums, either of which can end the sequence by throwing. After them come the
 * loose files, the extra archives, the embedded resources packed by mountEngineResources, the
 * edition's own archives and the nested ones. The steps hand nothing to each other directly: they
 * share the engine's one VirtualFileSystem, so their order decides what each finds there.
 */
#include "engine/data/vfs/game_res_mount.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "common/embedded_files.h"
#include "common/log.h"
#include "common/text.h"
#include "engine/data/crc32.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/mem_archive.h"

namespace veldrun {

namespace {

// One archive and its two accepted CRC-32 values; matching either is enough.
struct RetailChecksum {
  const char* file;
  uint32_t known[2];
};

constexpr RetailChecksum kRetailChecksums[] = {
    {"ra2.mix", {0x0E7BA3BEu, 0x5DC70844u}},
    {"multi.mix", {0x984EFDB6u, 0x3CDB648Fu}},
};

// keyboard.ini and theme.ini in every spelling the profile may use.
CaseInsensitiveSet standaloneExclusions(const Engine& engine) {
  // The spellings can coincide for some profiles; the set folds such duplicates, ignoring case.
  CaseInsensitiveSet names;
  for (const char* base : {"keyboard.ini", "theme.ini"}) {
    names.insert(base);
    names.insert(engine.getEngineBaseFileName(base));
    names.insert(engine.getFileNameVariant(base));
  }
  return names;
}

}  // namespace

std::vector<std::string> missingRequiredFiles(const GameProfile& profile,
                                              const std::vector<std::string>& paths) {
  // Each usable path goes in twice, whole and as its leaf, so "Disc/RA2.MIX" satisfies a required
  // "ra2.mix". A path that can't be normalised counts as absent.
  CaseInsensitiveSet present;
  for (const std::string& path : paths) {
    std::optional<std::string> normalized = tryNormalizeGamePath(path);
    if (!normalized) continue;
    present.insert(*normalized);
    present.insert(std::string(gamePathLeaf(*normalized)));
  }
  std::vector<std::string> missing;
  for (const std::string& required : profile.requiredFiles) {
    if (!present.contains(required)) missing.push_back(required);
  }
  return missing;
}

void checkRequiredFiles(const GameProfile& profile, const std::vector<std::string>& paths) {
  std::vector<std::string> missing = missingRequiredFiles(profile, paths);
  if (missing.empty()) return;
  throw FileNotFoundError(fmt::format("Required {} archives are missing: {}",
                                      gameEditionText(profile.edition), fmt::join(missing, ", ")));
}

// Reads the archives straight from the real file system, so nothing has to be mounted yet. A
// missing archive, or having no real file system, skips that check, while another read failure is
// rethrown with the archive's name and the original exception attached.
void checkRetailChecksums(const VirtualFileSystem& vfs, const GameResMountOptions& options) {
  if (options.insideDesktopShell) {
    log::info("GameRes", "Skipping mix CRC check (native shell: seeder verifies sizes).");
    return;
  }
  for (const RetailChecksum& retail : kRetailChecksums) {
    std::optional<VirtualFile> file;
    try {
      file = vfs.realFileSystem() ? std::optional(vfs.realFileSystem()->openFile(retail.file)) : std::nullopt;
    } catch (const FileNotFoundError&) {
      // Required-file checking has already reported what is missing.
    } catch (const IOError& e) {
      throw IOError("Failed to read file (" + e.name() + ") for CRC check", std::current_exception());
    }
    if (!file) continue;
    uint32_t crc = Crc32::calculateCrc(file->getBytes());
    if (crc == retail.known[0] || crc == retail.known[1]) continue;
    // With a mod active a mismatch is logged and the loop moves on, so the next archive is still
    // checked.
    if (options.modActive) {
      log::info("GameRes", "Skipping the retail checksum of {}: the content supplies its own archive.",
                quotedName(retail.file));
      continue;
    }
    throw ChecksumError(
        fmt::format("Checksum mismatch for {} (size: {}). Checksum \"{:X}\" doesn't match known "
                    "values: {:X}, {:X}",
                    quotedName(retail.file), file->getSize(), crc, retail.known[0], retail.known[1]));
  }
}

// A name with no embedded file is logged and passed over, so the archive is mounted with whatever
// was found, even if that is nothing.
void mountEngineResources(VirtualFileSystem& vfs) {
  auto archive = std::make_shared<MemArchive>();
  for (const char* name : kEngineResourceFiles) {
    std::optional<std::span<const unsigned char>> bytes = findEmbeddedFile(name);
    if (!bytes) {
      log::debug("GameRes", "The engine resource {} is not built in.", quotedName(name));
      continue;
    }
    archive->addFile(VirtualFile::fromBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()), name));
  }
  vfs.addArchive(std::move(archive), "engine-resources",
                 ArchiveDescriptorFields::ofLayer(ResourceLayer::ExtensionRuntime, "engine"));
}

void mountGameResources(Engine& engine, const GameProfile& profile, const GameResMountOptions& options) {
  // This comes first because the reference taken on the next line is to the file system prepared
  // here.
  engine.initVfs(profile);
  VirtualFileSystem& vfs = engine.vfs();
  // Checking the file list before the loading calls makes an incomplete installation fail with the
  // full list of missing names.
  checkRequiredFiles(profile, vfs.listRfsFiles());
  checkRetailChecksums(vfs, options);
  vfs.loadStandaloneFiles(standaloneExclusions(engine));
  vfs.loadExtraMixFiles(profile, {.deferProfileArchives = true, .deferMapArchives = true});
  mountEngineResources(vfs);
  vfs.loadImplicitMixFiles(profile);
  vfs.loadNestedMixFiles(profile, true);
}

}  // namespace veldrun
