/*
 * Settles the stored paths and the target folder of an installation by reading alone; nothing in
 * the mods folder changes here. planContentFiles checks the source's files one after another
 * against the files and folders accepted so far, so the first spelling of a folder wins and a
 * refusal names the later file of a clash. chooseTargetFolder works on one listing of the store
 * and tells its caller whether the chosen name is already occupied.
 */
#include "engine/mods/install/install_plan.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/catalogue/mod_meta.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"

namespace veldrun::mods {

namespace {

// Equals 9007199254740991, up to which a double holds every whole number exactly.
constexpr uint64_t kMaxSafeInteger = (uint64_t{1} << 53) - 1;

// Plain files and links are listed along with folders, since they occupy a name just as well.
std::vector<std::string> existingNames(const ModsStore& store) {
  std::vector<std::string> names;
  for (const TreeEntry& entry : store.entries()) {
    if (!isWorkEntry(entry.path)) names.push_back(entry.path);
  }
  return names;
}

std::optional<std::string> existingIgnoringCase(const std::vector<std::string>& names,
                                                std::string_view name) {
  for (const std::string& existing : names) {
    if (text::equalsIgnoreCase(existing, name)) return existing;
  }
  return std::nullopt;
}

// Whether the folder's metadata names a source of the same slug.
bool installedFromSource(const ModsStore& store, const std::string& folder, const std::string& sourceSlug) {
  try {
    std::optional<std::string> text = store.readTopFile(folder, kMetadataFile);
    if (!text) return false;
    nlohmann::json metadata = nlohmann::json::parse(*text, nullptr, false);
    // The tests run left to right, so the string is taken only from an object whose sourceName is
    // a string; text that fails to parse is no object and gives false.
    return metadata.is_object() && metadata.contains("sourceName") && metadata["sourceName"].is_string() &&
           folderSlug(metadata["sourceName"].get<std::string>()) == sourceSlug;
  } catch (const Error&) {
    return false;  // unreadable metadata names no source
  }
}

}  // namespace

std::vector<PlannedFile> planContentFiles(const ContentSource& source) {
  std::vector<PlannedFile> planned;
  std::set<std::string> files;                 // lower-cased stored paths
  std::map<std::string, std::string> folders;  // lower-cased folder -> first spelling
  for (const ContentSourceFile& file : source.files) {
    const std::string& path = file.path;
    if (file.size > kMaxSafeInteger) {
      throw ContentRefusedError("Imported content has an invalid size: " + quotedName(path));
    }
    std::string normalized;
    try {
      // A path error is turned into ContentRefusedError, so callers see an unsafe path as the same
      // kind of refusal as the other problems.
      normalized = normalizeGamePath(path);
    } catch (const GamePathError& e) {
      throw ContentRefusedError(e.what());
    }
    std::vector<std::string_view> segments = text::split(normalized, '/');
    std::string lower = text::toLowerAscii(normalized);
    bool topLevel = segments.size() == 1;
    // The lower-cased path is compared, so another spelling of the two top-level names is refused
    // too. Part names are refused at any depth.
    if ((topLevel && (lower == kMetadataFile || lower == kImportMarkerFile)) ||
        parsePartName(segments.back()).has_value()) {
      throw ContentRefusedError("Imported content uses a reserved path: " + quotedName(path));
    }
    if (files.contains(lower))
      throw ContentRefusedError("Duplicate imported content path: " + quotedName(path));
    // Catches a file "a" listed after "a/b.ini"; the loop below catches the opposite order, where
    // "a" is already a file when "a/b.ini" needs it as a folder.
    if (folders.contains(lower)) {
      throw ContentRefusedError("Imported content contains a path collision: " + quotedName(path));
    }
    std::string stored, storedKey;
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
      storedKey += (i ? "/" : "") + text::toLowerAscii(segments[i]);
      if (files.contains(storedKey)) {
        throw ContentRefusedError("Imported content contains a file/directory collision: " +
                                  quotedName(path));
      }
      // After "Maps/Big/a.map", the map holds "maps" as "Maps" and "maps/big" as "Maps/Big". A
      // later "maps/big/b.map" finds both entries and is stored as "Maps/Big/b.map", so one folder
      // never gets two spellings on a case-sensitive disk.
      auto [folder, added] = folders.emplace(storedKey, std::string());
      if (added)
        folder->second = stored.empty() ? std::string(segments[i]) : stored + "/" + std::string(segments[i]);
      stored = folder->second;
    }
    stored = stored.empty() ? std::string(segments.back()) : stored + "/" + std::string(segments.back());
    files.insert(lower);
    planned.push_back({path, std::move(stored), file.size});
  }
  if (planned.empty()) throw ContentRefusedError("The selected content contains no readable files");
  return planned;
}

TargetChoice chooseTargetFolder(const ModsStore& store, const std::optional<std::string>& requestedName,
                                const std::optional<std::string>& sourceName) {
  std::vector<std::string> names = existingNames(store);
  if (requestedName) {
    // A mod id names its folder as it is spelled; anything else by its slug.
    std::string slug = isValidModId(*requestedName) ? *requestedName : folderSlug(*requestedName);
    std::optional<std::string> existing = existingIgnoringCase(names, slug);
    // A requested name is never numbered: an entry that already has it is reported as replaced,
    // whatever source it came from.
    return {existing.value_or(slug), existing.has_value()};
  }
  std::string slug = folderSlug(sourceName.value_or(""));
  std::optional<std::string> plain = existingIgnoringCase(names, slug);
  if (!plain) return {slug, false};
  if (sourceName && installedFromSource(store, *plain, folderSlug(*sourceName))) return {*plain, true};
  // With "foo" and "foo-2" taken, the result is "foo-3". The list of names is finite, so a free
  // number is found.
  for (int number = 2;; ++number) {
    std::string candidate = slug + "-" + std::to_string(number);
    if (!existingIgnoringCase(names, candidate)) return {candidate, false};
  }
}

}  // namespace veldrun::mods
