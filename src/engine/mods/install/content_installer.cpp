/*
 * Installs picked content as one transaction: choose the target, plan the files, fill a staging
 * folder, verify it, then hand it to commitStagedContent. The digests taken while copying become
 * file records, the records become the metadata, and that same metadata is what the staging folder
 * is verified and committed against. Refusals about the target, the plan or a declined replacement
 * come before anything is written. From the creation of the staging folder on, a failure passes
 * through one handler that removes that folder before the error goes on.
 */
#include "engine/mods/install/content_installer.h"

#include <nettle/sha2.h>

#include <cmath>

#include <fmt/format.h>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/game_profile.h"
#include "engine/mods/install/content_commit.h"
#include "engine/mods/install/content_metadata.h"
#include "engine/mods/install/content_tree.h"
#include "engine/mods/install/install_plan.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"

namespace veldrun::mods {

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Whole MiB for a progress text.
long long wholeMiB(uint64_t bytes) {
  // Rounds to the nearest whole number with halves going up: 1,572,864 bytes are 1.5 MiB and show
  // as 2.
  return std::llround(static_cast<double>(bytes) / kMiB);
}

// Two digits per byte with the leading zero kept (10 gives "0a"), so a SHA-256 sum always comes
// out as 64 characters.
std::string hex(std::span<const uint8_t> bytes) {
  std::string out;
  for (uint8_t b : bytes) out += fmt::format("{:02x}", b);
  return out;
}

bool isKnownProfile(const std::string& id) {
  for (const GameProfile* profile : allGameProfiles()) {
    if (profile->id == id) return true;
  }
  return false;
}

// A member of another type counts as absent, so a numeric "name" falls back to the default instead
// of failing the import. A value that is not an object has no members and gives nullopt too.
std::optional<std::string> textMember(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// The metadata of an installation of `files` into `folder`.
ContentMetadata buildMetadata(const std::string& folder, const ContentSource& source,
                              const nlohmann::json& given, std::vector<ContentFileRecord> files) {
  ContentMetadata metadata;
  metadata.id = folder;
  std::string sourceName(text::trim(source.name.value_or("")));
  // The given name wins, then the source's trimmed name, then the folder. A source name of blanks
  // only trims to nothing and so gives the folder name.
  metadata.name = textMember(given, "name").value_or(sourceName.empty() ? folder : sourceName);
  metadata.version = textMember(given, "version").value_or("imported");
  metadata.sourceName = source.name;
  metadata.sourceKind = source.kind;

  std::optional<std::string> runtime;
  // The first key present decides and the later ones are not looked at. A present but unknown or
  // non-text value refuses the import rather than falling back to detection, so a wrong request is
  // not silently replaced by a guess.
  for (const char* key : {"runtimeProfile", "profile", "profileId"}) {
    if (given.contains(key)) {
      runtime = textMember(given, key);
      if (!runtime || !isKnownProfile(*runtime))
        throw ContentRefusedError("Imported content metadata contains an invalid runtime profile");
      break;
    }
  }
  // Detection works on the stored paths, and its answer must pass the same check as a given
  // profile, since the id is written into the metadata.
  if (!runtime) {
    std::vector<std::string> paths;
    for (const ContentFileRecord& file : files) paths.push_back(file.path);
    runtime = detectGameProfile(paths).id;
    if (!isKnownProfile(*runtime))
      throw ContentRefusedError("Imported content profile detection returned an invalid profile");
  }
  metadata.runtimeProfile = *runtime;
  // These two runtime profiles fix the base as "yr" whatever the request says. For another
  // runtime, a given baseProfile of "yr" selects it, and any other value leaves "ra2".
  bool yrBase = *runtime == "mental-omega" || *runtime == "yr" || textMember(given, "baseProfile") == "yr";
  metadata.baseProfile = yrBase ? "yr" : "ra2";
  // A given array replaces the default entirely, so an empty one leaves a mental-omega import
  // without extensions. Entries that are not text are skipped.
  if (given.contains("extensions") && given["extensions"].is_array()) {
    for (const nlohmann::json& extension : given["extensions"]) {
      if (extension.is_string()) metadata.extensions.push_back(extension);
    }
  } else if (*runtime == "mental-omega") {
    metadata.extensions = {"ares"};
  }
  metadata.importedAt = isoTimeNow();
  // Sorting makes the recorded list independent of the order in which the files were planned and
  // copied.
  std::sort(files.begin(), files.end(),
            [](const ContentFileRecord& a, const ContentFileRecord& b) { return a.path < b.path; });
  metadata.files = std::move(files);
  return metadata;
}

// Copies every planned file into the staging folder; their records with digests.
std::vector<ContentFileRecord> copyIntoStaging(const ModsStore& store, const std::string& staging,
                                               const ContentSource& source,
                                               const std::vector<PlannedFile>& plan,
                                               const InstallRequest& request) {
  uint64_t total = 0, copied = 0;
  for (const PlannedFile& file : plan) total += file.size;
  // The writer opens the staging folder at once, so that folder must already exist.
  TreeWriter writer(store.pathOf(staging), store.partSize());
  std::vector<ContentFileRecord> records;
  for (const PlannedFile& file : plan) {
    sha256_ctx digest;
    sha256_init(&digest);
    // The digest is fed from the bytes as they are written, in order and across part boundaries. A
    // file split into parts therefore still gets one digest over its whole content, without a
    // second read.
    writer.write(file.storedPath, file.size, source.openFile(file.sourcePath),
                 [&](std::span<const uint8_t> bytes) { sha256_update(&digest, bytes.size(), bytes.data()); });
    uint8_t sum[SHA256_DIGEST_SIZE];
    sha256_digest(&digest, sizeof sum, sum);
    // The record takes the stored path, not the source path, because verification looks at the
    // mods folder and not at the source.
    records.push_back({file.storedPath, file.size, hex(sum)});
    copied += file.size;
    if (request.progress) {
      request.progress(fmt::format("Importing content... {} / {} MB", wholeMiB(copied), wholeMiB(total)));
    }
  }
  return records;
}

InstallSummary summaryOf(const ContentMetadata& metadata, bool replaced) {
  return {metadata.id,          metadata.name,           metadata.version,    metadata.sourceKind,
          metadata.baseProfile, metadata.runtimeProfile, metadata.extensions, replaced};
}

}  // namespace

std::optional<InstallSummary> installContentSource(ModsStore& store, const ContentSource& source,
                                                   const InstallRequest& request) {
  TargetChoice target = chooseTargetFolder(store, request.folderName, source.name);
  // Planning comes before the question below, so the user is not asked to replace a mod by content
  // that planning refuses.
  std::vector<PlannedFile> plan = planContentFiles(source);
  if (target.replaces) {
    if (!store.isFolder(target.folder)) {
      throw ContentRefusedError(quotedName(target.folder) + " in the mods folder is not a mod folder");
    }
    // A missing callback counts as a refusal: replacing needs an explicit true.
    if (!request.confirmReplace || !request.confirmReplace(target.folder)) return std::nullopt;
  }

  std::string staging = allocateWorkName(kStagingPrefix, target.folder,
                                         [&](const std::string& name) { return store.exists(name); });
  auto step = [&](const std::string& text) {
    if (request.progress) request.progress(text);
  };
  try {
    store.createFolder(staging);
    // The marker goes in before any content, so an import cut short at a later point leaves a
    // folder that is recognisable as incomplete.
    store.writeTopFile(staging, kImportMarkerFile, importMarkerText(target.folder, source.name));
    std::vector<ContentFileRecord> files = copyIntoStaging(store, staging, source, plan, request);
    ContentMetadata metadata = buildMetadata(target.folder, source, request.metadata, std::move(files));
    // The metadata can only be written after the copy, because it holds the digests the copy
    // produced.
    store.writeTopFile(staging, kMetadataFile, metadataText(metadata));
    step("Verifying content...");
    ExpectedContent expected{target.folder, metadata.files, metadataJson(metadata)};
    verifyContentFolder(store.pathOf(staging), expected, false, MarkerRule::Required);
    commitStagedContent(store, staging, target.folder, expected, step);
    return summaryOf(metadata, target.replaces);
  } catch (...) {
    // The original error is taken here because inside the inner handler the current exception
    // would be the clean-up's. It is passed on with the clean-up error, so neither is lost.
    std::exception_ptr first = std::current_exception();
    try {
      // The removal is destructive, so the name is checked once more right before it.
      if (!isStagingFolder(staging)) {
        throw Error("Refusing to clean a non-staging content directory: " + quotedName(staging));
      }
      store.removeFolder(staging);
    } catch (const std::exception& cleanup) {
      throw Error(std::string("Content import failed and staging cleanup is fail-closed: ") + cleanup.what(),
                  first);
    }
    // Reached only when the clean-up succeeded; the original exception goes on with its own type,
    // so a ContentRefusedError still arrives as one.
    throw;
  }
}

}  // namespace veldrun::mods
