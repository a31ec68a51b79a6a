/*
 * Installs a mod archive by extracting it, settling the mod's identity and handing the files to
 * the installer. The identity comes from the archive's own meta file if it has one, else from the
 * catalogue entry, else from a free generated name. All refusals over identity come before the
 * installer runs. The extracted files are disposed of however the import ends.
 */
#include "engine/mods/archive_import/mod_archive_importer.h"

#include "common/text.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/install/content_installer.h"
#include "engine/mods/install/install_plan.h"
#include "engine/mods/library/local_mods.h"
#include "engine/mods/mods_errors.h"
#include "engine/mods/sources/archive_files_source.h"
#include "engine/mods/sources/archive_source_extraction.h"

namespace veldrun::mods {

namespace {

constexpr const char* kModMetaFile = "modbw.ini";
constexpr std::string_view kModExtensions[] = {"mix", "big", "csf", "ini", "art", "rules"};

// Compares the whole path, so a meta file inside a subfolder does not count. Returns the path as
// the archive spells it, which readFile then gets.
std::optional<std::string> topLevelModMeta(const ContentSource& source) {
  for (const ContentSourceFile& file : source.files) {
    if (text::equalsIgnoreCase(file.path, kModMetaFile)) return file.path;
  }
  return std::nullopt;
}

// One file with a known extension is enough, at any depth. Only the part after the last dot
// counts: "maps/rules.ini" qualifies, "readme.txt" does not.
bool looksLikeAMod(const ContentSource& source) {
  for (const ContentSourceFile& file : source.files) {
    std::string_view leaf = gamePathLeaf(file.path);
    size_t dot = leaf.rfind('.');
    if (dot == std::string_view::npos) continue;
    std::string extension = text::toLowerAscii(leaf.substr(dot + 1));
    for (std::string_view known : kModExtensions) {
      if (extension == known) return true;
    }
  }
  return false;
}

// A missing [General] section and a bad field both end as BadModArchiveError, with the first error
// kept as its cause. Other exceptions pass through unchanged.
ModMeta readModMeta(const ContentSource& source, const std::string& path) {
  try {
    IniFile ini(source.readFile(path).readAsString());
    const IniSection* general = ini.getSection("General");
    if (!general) throw ModMetaError("Mod meta missing [General] section");
    return modMetaFromIni(*general);
  } catch (const ModMetaError& e) {
    throw BadModArchiveError("Mod meta file is invalid", std::make_exception_ptr(e));
  }
}

// The first of "imported-mod", "imported-mod-1", ... that is no entry of the mods folder.
std::string freeImportedModName(const ModsStore& store) {
  std::string name = "imported-mod";
  for (int n = 1; store.findIgnoringCase(name); ++n) name = "imported-mod-" + std::to_string(n);
  return name;
}

}  // namespace

std::optional<ModMeta> importModArchive(ModsStore& store, const ModArchive& archive) {
  if (archive.progress) archive.progress("Loading the archive...");
  ArchiveExtractionOptions options;
  options.progress = archive.progress;
  ContentSource extracted =
      extractArchiveSource(store, archiveFilesSource({archive.file}, {archive.name}), options);
  // Holds a reference, so `extracted` must be declared before it. Its destructor covers the early
  // returns and the throws as well as success.
  struct DisposeAlways {
    ContentSource& source;
    ~DisposeAlways() { source.dispose(); }
  } dispose{extracted};

  const std::optional<ModMeta>& entry = archive.catalogueEntry;
  ModMeta meta;
  if (std::optional<std::string> metaFile = topLevelModMeta(extracted)) {
    meta = readModMeta(extracted, *metaFile);
    // Ids are compared without regard to case, but the archive's spelling is the one kept.
    if (entry && !text::equalsIgnoreCase(meta.id, entry->id)) {
      throw BadModArchiveError("The archive holds the mod " + quotedName(meta.id) + ", not the catalogue's " +
                               quotedName(entry->id));
    }
  } else {
    if (!looksLikeAMod(extracted)) throw BadModArchiveError("Archive doesn't contain a valid mod");
    // Without a callback the answer counts as no.
    if (!archive.confirmUnsupported || !archive.confirmUnsupported()) return std::nullopt;
    // The id becomes the folder name below, so with no catalogue entry it has to be one the store
    // does not use yet.
    meta.id = entry ? entry->id : freeImportedModName(store);
    meta.name = entry ? entry->name : meta.id;
  }
  // The archive's own version comes first; the catalogue's only fills a gap.
  if (!meta.version && entry) meta.version = entry->version;
  const std::filesystem::path storageRoot = std::filesystem::path(store.path()).parent_path();
  // Skipped for an update, where finding the mod is expected. It comes before the request is
  // built, so a duplicate is refused without starting an installation.
  if (!archive.update && findModFolder(storageRoot, meta.id)) {
    throw DuplicateModError("A mod with the id " + quotedName(meta.id) + " already exists");
  }

  InstallRequest request;
  request.folderName = meta.id;
  request.metadata = {{"name", meta.name}};
  if (meta.version) request.metadata["version"] = *meta.version;
  // Answers the installer's question without asking anyone: replacing is agreed to exactly when
  // this is an update.
  request.confirmReplace = [&](const std::string&) { return archive.update; };
  request.progress = archive.progress;
  std::optional<InstallSummary> installed = installContentSource(store, extracted, request);
  if (!installed) return std::nullopt;
  // The installer has the last word: the id and profiles returned are those of the mod as
  // installed.
  meta.id = installed->id;
  meta.baseProfile = installed->baseProfile;
  meta.runtimeProfile = installed->runtimeProfile;
  meta.extensions = installed->extensions;
  return meta;
}

}  // namespace veldrun::mods
