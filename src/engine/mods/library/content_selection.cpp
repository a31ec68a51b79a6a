/*
 * Turns a requested or remembered content id into the edition or mod to run. Resolving tries the
 * caller's candidate, then the id kept by the store, then an edition picked from the files in
 * storage; an id must pass both the form check and the library lookup before it is taken. The
 * store is changed along the way: an accepted candidate overwrites the stored id, and a stored id
 * that fails is cleared. The file-backed store keeps that id under one JSON key.
 */
#include "engine/mods/library/content_selection.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/mods/catalogue/mod_meta.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/library/content_library.h"
#include "engine/mods/library/local_mods.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::mods {

namespace {

constexpr const char* kActiveContentFile = "active-content.json";
constexpr const char* kActiveContentKey = "_ra2_active_content";
constexpr std::string_view kModPrefix = "mod:";

ContentSelection builtinSelection(const std::string& profile) {
  return {"builtin:" + profile, "builtin", profile, std::nullopt, std::nullopt};
}

}  // namespace

bool isValidContentId(std::string_view id) {
  if (id == "builtin:ra2" || id == "builtin:yr" || id == "builtin:mental-omega") return true;
  return id.starts_with(kModPrefix) && isValidModId(id.substr(kModPrefix.size()));
}

ActiveContentFile::ActiveContentFile(std::filesystem::path dataFolder)
    : path_(std::move(dataFolder) / kActiveContentFile) {}

// Checks the entry itself without following links, so a symlink in place of the file counts as no
// choice, the same as a missing file.
std::optional<std::string> ActiveContentFile::get() const {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path_, error))) return std::nullopt;
  try {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is not an
    // object and so fails the next test; the catch below is for failed reads.
    nlohmann::json stored = nlohmann::json::parse(
        VirtualFile::fromMappedFile(path_.string(), kActiveContentFile).readAsString(), nullptr, false);
    if (!stored.is_object() || !stored.contains(kActiveContentKey) || !stored[kActiveContentKey].is_string())
      return std::nullopt;
    return stored[kActiveContentKey].get<std::string>();
  } catch (const Error& e) {
    log::warn("Content", "Could not read the stored content choice: {}", e.what());
    return std::nullopt;
  }
}

void ActiveContentFile::set(const std::string& contentId) {
  RealFileSystemDir folder(path_.parent_path());
  folder.writeFile(VirtualFile::fromBytes(nlohmann::json{{kActiveContentKey, contentId}}.dump(2) + "\n",
                                          kActiveContentFile));
}

void ActiveContentFile::clear() {
  RealFileSystemDir folder(path_.parent_path());
  folder.deleteFile(kActiveContentFile);
}

bool isContentAvailable(const std::filesystem::path& storageRoot, std::string_view contentId) {
  std::optional<LibraryItem> item = findLibraryItem(storageRoot, contentId);
  return item && item->ready;
}

ContentSelection resolveContentSelection(const std::filesystem::path& storageRoot, ActiveContentStore& store,
                                         const std::optional<std::string>& candidate) {
  auto selectionOf = [&](const std::string& id) -> std::optional<ContentSelection> {
    if (!isValidContentId(id)) return std::nullopt;
    std::optional<LibraryItem> item = findLibraryItem(storageRoot, id);
    if (!item || !item->ready) return std::nullopt;
    ContentSelection selection{item->id, item->kind, item->profileId, std::nullopt, std::nullopt};
    if (item->kind == "mod") {
      // Keeps the spelling of the requested id, so "mod:abc" gives "abc", while modFolder takes
      // the name the library reports.
      selection.modId = id.substr(kModPrefix.size());
      selection.modFolder = item->modId;
    }
    return selection;
  };
  if (candidate) {
    if (std::optional<ContentSelection> chosen = selectionOf(*candidate)) {
      store.set(chosen->id);
      return *chosen;
    }
    log::warn("Content", "The content {} is not available; using the stored choice", *candidate);
  }
  if (std::optional<std::string> stored = store.get()) {
    if (std::optional<ContentSelection> chosen = selectionOf(*stored)) return *chosen;
    log::warn("Content", "The stored content {} is no longer available", *stored);
    store.clear();
  }
  // This fallback is not stored, so it is worked out again on each call that gets here. When no
  // edition is complete the result is still ra2, so a returned selection does not prove that its
  // files are present.
  InstalledEditions editions = installedEditions(storageRoot);
  if (editions.mentalOmega) return builtinSelection("mental-omega");
  return builtinSelection(editions.yr ? "yr" : "ra2");
}

}  // namespace veldrun::mods
