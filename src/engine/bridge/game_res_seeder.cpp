/*
 * Brings engine storage into line with the import that the scheme serves. The manifest's
 * fingerprint is compared with the sentinel of the last seed to decide whether stored files of the
 * right size may be kept. Files are copied first, then the preference is set, stale files are
 * deleted and the sentinel is written. A failure while copying therefore leaves the old sentinel
 * in place, and a new import is copied from the start on the next run.
 */
#include "engine/bridge/game_res_seeder.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/log.h"
#include "common/ordered_map.h"
#include "common/text.h"
#include "engine/bridge/game_res_manifest.h"
#include "engine/bridge/scheme_fetch.h"
#include "engine/bridge/seed_sentinel.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/storage_layout.h"
#include "shell/game_import/game_root.h"

namespace veldrun::bridge {

namespace {

constexpr const char* kComponent = "nativeShell";
constexpr uint64_t kMiB = 1024 * 1024;

// Hides the overlay however seeding ends.
class OverlayScope {
 public:
  explicit OverlayScope(BridgeHost& host) : host_(host) { host_.showOverlay("Preparing game files..."); }
  ~OverlayScope() { host_.showOverlay(std::nullopt); }
  OverlayScope(const OverlayScope&) = delete;
  OverlayScope& operator=(const OverlayScope&) = delete;

 private:
  BridgeHost& host_;
};

std::vector<std::string> missingBaseFiles(const SeedManifest& manifest) {
  std::vector<std::string> missing;
  for (const char* base : shell::kRequiredGameFiles) {
    bool listed = std::any_of(manifest.files.begin(), manifest.files.end(),
                              [&](const SeedFile& file) { return text::equalsIgnoreCase(file.path, base); });
    if (!listed) missing.emplace_back(base);
  }
  return missing;
}

// Compares the size only, not the contents; a file that is absent does not match.
bool storedWithSize(const RealFileSystemDir& storage, const std::string& path, uint64_t size) {
  std::optional<uint64_t> stored = storage.fileSize(path);
  return stored && *stored == size;
}

// Copies the game file `path` to `stored` in storage.
void copyFile(const shell::SchemeHandler& gameRes, RealFileSystemDir& storage, const std::string& path,
              const std::string& stored, uint64_t size) {
  // The checks on status and size all come before the write, so a refused or wrongly sized
  // response leaves the stored file untouched.
  shell::SchemeResponse response = fetchFromScheme(gameRes, path);
  if (response.status != 200) {
    throw Error(
        fmt::format("Failed to fetch native game resource {} ({})", quotedName(path), response.status));
  }
  // An empty body is fine for a file listed with size 0.
  if (response.body.size() == 0 && size > 0) {
    throw Error("Native game resource " + quotedName(path) + " returned an empty response body");
  }
  // Every seeded file must be exactly what the manifest says.
  if (response.body.size() != size) {
    throw Error(fmt::format("Native game resource {} has {} bytes; the manifest lists {}", quotedName(path),
                            response.body.size(), size));
  }
  const shell::ResponseBody& body = response.body;
  storage.writeStream(stored, size,
                      [&body](uint64_t offset, std::span<uint8_t> out) { return body.readAt(offset, out); });
}

}  // namespace

SeedResult seedGameResources(const shell::SchemeHandler& gameRes, RealFileSystemDir& storage,
                             BridgeHost& host) {
  SeedResult result;
  shell::SchemeResponse response = fetchFromScheme(gameRes, "manifest.json");
  // A 404 means that there is no import, which is an ordinary start; other statuses besides 200
  // are errors.
  if (response.status != 200 && response.status != 404) {
    throw Error(fmt::format("Shell game-resource manifest failed ({})", response.status));
  }
  std::optional<SeedManifest> manifest;
  if (response.status == 200) {
    manifest = parseSeedManifest(response.body.readAllText());
    if (!manifest)
      log::info(kComponent, "The game-resource manifest at {} is not valid; skipping it", kGameResBase);
  }
  // Covers both a 404 and a manifest that did not parse, so an unreadable manifest does not stop
  // start-up.
  if (!manifest) {
    log::info(kComponent,
              "No user or bundled game-resource mount; continuing with normal resource selection");
    return result;
  }
  result.manifestFound = true;
  // Created only after the early return, so nothing is shown when there is no import.
  OverlayScope overlay(host);
  std::string fingerprint = manifestFingerprint(*manifest);

  std::vector<std::string> missing = missingBaseFiles(*manifest);
  // An incomplete import is still copied, but the preference is removed here and not set again
  // below.
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    log::warn(
        kComponent,
        "Resource import is incomplete for the RA2-family base; missing {}. The game-resource chooser will "
        "remain available.",
        names);
    host.removePreference(kGameResPreference);
  }

  std::optional<SeedSentinel> previous = readSeedSentinel(storage);
  bool sameImport = previous && previous->fingerprint == fingerprint;
  // A matching fingerprint is not enough, since stored files may have been deleted or cut short. A
  // path that cannot be normalized fails this test as well, which leads to the throw in the copy
  // loop.
  if (sameImport && std::all_of(manifest->files.begin(), manifest->files.end(), [&](const SeedFile& file) {
        std::optional<std::string> path = tryNormalizeGamePath(file.path);
        return path && storedWithSize(storage, storagePathOfGameFile(*path), file.size);
      })) {
    log::info(kComponent, "Game-resource bundle is already seeded; skipping resource copy");
    result.alreadySeeded = true;
    return result;
  }

  uint64_t total = 0;
  for (const SeedFile& file : manifest->files) total += file.size;
  std::vector<SeedFile> seeded;
  CaseInsensitiveSet current;
  for (const SeedFile& file : manifest->files) {
    std::optional<std::string> path = tryNormalizeGamePath(file.path);
    if (!path) throw Error("Unsafe bundled game-resource path: " + file.path);
    const std::string stored = storagePathOfGameFile(*path);
    // Size is trusted only within the same import, because a new one may hold different contents
    // of equal length. If one of three files of the same import is gone, written ends at 1 and
    // files at 3.
    if (!(sameImport && storedWithSize(storage, stored, file.size))) {
      copyFile(gameRes, storage, *path, stored, file.size);
      ++result.written;
    }
    result.bytes += file.size;
    ++result.files;
    seeded.push_back({stored, file.size});
    current.insert(stored);
    host.showOverlay(fmt::format("Preparing game files... {} / {} MB", result.bytes / kMiB, total / kMiB));
  }
  // Set only after the copy loop has finished, so a failed copy does not select the local files.
  if (missing.empty()) host.setPreference(kGameResPreference, kLocalGameResSource);

  if (previous) {
    // What an earlier seed wrote into the engine's own folders may be the
    // user's by now: only the import's own files are cleaned up.
    for (const SeedFile& stale : previous->files) {
      // The sentinel lists storage paths, as pushed to `seeded` above, so they compare directly
      // with `current`.
      if (!current.contains(stale.path) && !inEngineOwnFolder(stale.path)) storage.deleteFile(stale.path);
    }
  }
  // The copied files are usable without the sentinel; lacking a matching one, the next run copies
  // them again.
  try {
    writeSeedSentinel(storage, fingerprint, seeded);
  } catch (const Error&) {
    log::warn(kComponent, "Could not persist game-resource seed sentinel");
  }
  log::info(kComponent, "Seeded {} files ({} bytes, {} written) from {}", result.files, result.bytes,
            result.written, kGameResBase);
  if (result.written > 0 && !host.sessionFlag(kSeedReloadedFlag)) {
    // The flag is set before the restart because the new start-up runs this function again. If the
    // sentinel could not be written, that run copies the files once more, and without the flag it
    // would restart without end.
    host.setSessionFlag(kSeedReloadedFlag);
    log::info(kComponent, "Restarting start-up once to use the seeded game files");
    host.requestRestart();
    result.restartRequested = true;
  }
  return result;
}

}  // namespace veldrun::bridge
