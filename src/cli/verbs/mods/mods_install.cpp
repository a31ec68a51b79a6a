// `mods install`, `mods install-catalogue` and `mods update`.
#include <filesystem>
#include <iostream>

#include <fmt/format.h>

#include "cli/verbs/mods/mods_verbs.h"
#include "common/text.h"
#include "common/worker_pool.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/archive_import/mod_archive_importer.h"
#include "engine/mods/catalogue/catalogue_download.h"
#include "engine/mods/catalogue/mod_list.h"
#include "engine/mods/install/content_installer.h"
#include "engine/mods/library/local_mods.h"
#include "engine/mods/mods_errors.h"
#include "engine/mods/sources/archive_files_source.h"
#include "engine/mods/sources/archive_source_extraction.h"
#include "engine/mods/sources/folder_content_source.h"
#include "engine/storage/archive/archive_format.h"

namespace veldrun::cli {

namespace {

namespace fs = std::filesystem;

// Passed to confirm as the question when the importer calls confirmUnsupported; --yes is handed
// over with it.
constexpr const char* kUnsupportedWarning =
    "The mod you are trying to install was not updated for the Brasswick game engine. You may still install "
    "any "
    "vanilla RA2 mod, but it may not work correctly. Proceed at your own risk!";

// The picked paths as one content source: a single folder, or archives.
ContentSource pickedSource(mods::ModsStore& store, const std::vector<std::string>& paths,
                           const std::function<void(const std::string&)>& progress) {
  // The error_code overload keeps is_directory from throwing. A path that does not exist counts as
  // no folder and goes on to the archive branch, where opening it is left to the extraction. The
  // caller must pass at least one path.
  std::error_code error;
  bool folder = fs::is_directory(paths.front(), error);
  if (folder) {
    if (paths.size() > 1) throw ModsUsageError("Select exactly one mod folder.");
    return mods::folderContentSource(fs::absolute(paths.front()).string());
  }
  std::vector<fs::path> archives;
  for (const std::string& path : paths) {
    // The first path is known not to be a folder, so a folder found here means that the two kinds
    // were mixed.
    if (fs::is_directory(path, error)) throw ModsUsageError("Give one folder, or archives, not both.");
    archives.emplace_back(path);
  }
  mods::ArchiveExtractionOptions options;
  options.progress = progress;
  return mods::extractArchiveSource(store, mods::archiveFilesSource(archives), options);
}

Json summaryJson(const mods::InstallSummary& summary) {
  return {{"id", summary.id},
          {"name", summary.name},
          {"version", summary.version},
          {"sourceKind", summary.sourceKind},
          {"baseProfile", summary.baseProfile},
          {"runtimeProfile", summary.runtimeProfile},
          {"extensions", summary.extensions},
          {"replaced", summary.replaced}};
}

// Finds an entry by id, ignoring case. The result is a reference into the list passed in, so it is
// valid only as long as that list.
const mods::ModMeta& catalogueEntry(const std::vector<mods::ModMeta>& entries, const std::string& id) {
  for (const mods::ModMeta& entry : entries) {
    if (text::equalsIgnoreCase(entry.id, id)) return entry;
  }
  throw ModsUsageError("The catalogue has no mod " + quotedName(id));
}

// The size is optional in the catalogue, so the text must read well without one, both in the
// consent question and in the manual download message.
std::string sizeText(const mods::ModMeta& entry) {
  return entry.downloadSize ? fmt::format("{} MiB", mods::wholeMebibytes(*entry.downloadSize))
                            : "an unknown size";
}

}  // namespace

// Optional fields are written as null instead of being left out, so a reader of the JSON finds the
// same keys for every mod.
Json installedModJson(const mods::ModMeta& meta) {
  return {{"id", meta.id},
          {"name", meta.name},
          {"version", meta.version ? Json(*meta.version) : Json(nullptr)},
          {"baseProfile", meta.baseProfile ? Json(*meta.baseProfile) : Json(nullptr)},
          {"runtimeProfile", meta.runtimeProfile ? Json(*meta.runtimeProfile) : Json(nullptr)},
          {"extensions", meta.extensions}};
}

// Builds a content source from the picked paths, hands it to the installer and reports the
// summary. An empty summary means that nothing was installed, which is either a refusal or a
// question nobody could answer.
int runModsInstall(const GlobalOptions& global, const ModsVerbOptions& options) {
  return runModsVerb(global, options.json, [&](ModsRun& run) {
    auto progress = progressLines();
    ContentSource source = pickedSource(run.store(), options.paths, progress);
    // Disposes of the source on every way out of the lambda, including exceptions from the
    // installer. It is declared after the source, so it is destroyed first and its reference is
    // still valid.
    struct DisposeAlways {
      ContentSource& source;
      ~DisposeAlways() { source.dispose(); }
    } dispose{source};

    mods::InstallRequest request;
    // With no --name the field stays unset, which leaves the folder name to the installer.
    if (!options.name.empty()) request.folderName = options.name;
    // Records that the installer put the replacement question. The empty summary alone does not
    // say why nothing was installed.
    bool asked = false;
    request.confirmReplace = [&](const std::string& folder) {
      asked = true;
      return confirm("The mod " + quotedName(folder) + " is installed. Replace it?", options.replace);
    };
    request.progress = progress;
    std::optional<mods::InstallSummary> summary = mods::installContentSource(run.store(), source, request);
    if (!summary) {
      // In a script without --replace nobody could answer the question, so this is a usage error.
      // A user who says no at the prompt instead gets a "declined" result and a successful exit.
      if (asked && !interactive() && !options.replace) {
        throw ModsUsageError("That mod is installed already; give --replace to replace it");
      }
      printResult(options.json, {{"installed", nullptr}, {"declined", true}},
                  "The installed mod was kept.\n");
      return kExitOk;
    }
    printResult(
        options.json, {{"installed", summaryJson(*summary)}},
        fmt::format("{} \"{}\" as the mod {} ({} profile).\n", summary->replaced ? "Replaced" : "Installed",
                    summary->name, summary->id, summary->runtimeProfile));
    return kExitOk;
  });
}

// Serves both `install-catalogue` and `update`. It finds the entry, checks it against what is
// installed, obtains an archive from --archive or by download, and passes it to the importer.
int runModsInstallCatalogue(const GlobalOptions& global, const ModsVerbOptions& options, bool update) {
  return runModsVerb(global, options.json, [&](ModsRun& run) {
    // The entry must be a copy: catalogueEntry returns a reference into its argument, and a
    // temporary list is gone at the end of this statement.
    const mods::ModMeta entry = catalogueEntry(catalogueEntries(options.catalogue), options.id);
    std::optional<std::string> installed = mods::findModFolder(run.storageRoot(), entry.id);
    // The two modes demand opposite states: an update needs an installed mod, an install needs
    // none. Both are checked before anything is downloaded.
    if (update && !installed) throw ModsUsageError("The mod " + quotedName(entry.id) + " is not installed");
    if (!update && installed) {
      throw mods::DuplicateModError("A mod with the id " + quotedName(entry.id) +
                                    " already exists; `veldrun mods update` replaces it");
    }
    // The status is compared only when the archive would have to be downloaded. With --archive the
    // user's file is imported even if the versions match. The installed folder is known to exist
    // here, since the check above threw otherwise.
    if (update && options.archive.empty()) {
      mods::ModListEntry state =
          mods::makeModListEntry(mods::loadLocalMod(run.storageRoot(), *installed).meta, entry);
      if (state.status != mods::ModStatus::UpdateAvailable) {
        printResult(options.json, {{"updated", nullptr}, {"upToDate", true}},
                    "The mod " + entry.id + " is up to date.\n");
        return kExitOk;
      }
    }
    auto progress = progressLines();

    // Declared outside the branch so that the download object lives until the importer has
    // finished with the path it supplied. It stays null with --archive.
    std::unique_ptr<mods::DownloadedArchive> downloaded;
    fs::path archiveFile;
    std::string archiveName;
    if (!options.archive.empty()) {
      archiveFile = options.archive;
      archiveName = archiveFile.filename().string();
    } else {
      mods::CatalogueDownload plan = mods::planCatalogueDownload(entry);
      // Checked before consent, as there is no point in asking about a download that the user has
      // to make by hand. The message spells out the command to run afterwards.
      if (plan.manual) {
        throw Error(
            fmt::format("Please download the mod archive from {} ({}), then run `veldrun mods {} {} "
                        "--archive FILE`.",
                        plan.url, sizeText(entry), update ? "update" : "install-catalogue", entry.id));
      }
      if (mods::downloadNeedsConsent(entry)) {
        std::string question =
            fmt::format("Download {} ({}) from {}?", entry.name, sizeText(entry), plan.url);
        // Without a terminal the question cannot be answered, so the run fails with the question
        // in the message and names --yes.
        if (!interactive() && !options.yes) throw ModsUsageError(question + " Give --yes to download.");
        if (!confirm(question, options.yes)) {
          printResult(options.json, {{"installed", nullptr}, {"declined", true}},
                      "Nothing was downloaded.\n");
          return kExitOk;
        }
      }
      auto client = httpClientFor(options.catalogue);
      int shownPercent = -1;
      // A pool of its own: its thread ends before the program does, and with
      // it what the TLS library keeps per thread.
      WorkerPool downloads(1);
      downloaded = mods::downloadCatalogueArchive(
          run.store(), *client, downloads, entry, [&](const mods::HttpProgress& p) {
            // The catalogue's size is preferred to the one reported during the transfer. With 5 of
            // 20 MiB received the percentage is 25; it is capped at 100 in case more arrives than
            // was announced. An unknown or zero total gives -1, which also avoids dividing by
            // zero.
            std::optional<uint64_t> total = entry.downloadSize ? entry.downloadSize : p.total;
            int percent = total && *total > 0
                              ? static_cast<int>(std::min<uint64_t>(100, p.received * 100 / *total))
                              : -1;
            // Progress comes in far more often than it is worth printing, so a line appears only
            // when the value changes to a multiple of ten. The -1 of an unknown total is never
            // printed, because -1 % 10 is -1.
            if (percent != shownPercent && percent % 10 == 0)
              progress(fmt::format("Downloading... {}%", percent));
            shownPercent = percent;
            return true;
          });
      archiveFile = downloaded->file();
      archiveName = downloaded->name();
    }

    mods::ModArchive archive;
    archive.file = archiveFile;
    archive.name = archiveName;
    archive.catalogueEntry = entry;
    archive.update = update;
    archive.confirmUnsupported = [&] { return confirm(kUnsupportedWarning, options.yes); };
    archive.progress = progress;
    std::optional<mods::ModMeta> meta = mods::importModArchive(run.store(), archive);
    // No metadata means that the importer stopped without installing. That is reported as declined
    // with a successful exit; real errors arrive as exceptions.
    if (!meta) {
      printResult(options.json, {{"installed", nullptr}, {"declined", true}}, "The mod was not installed.\n");
      return kExitOk;
    }
    printResult(options.json, {{update ? "updated" : "installed", installedModJson(*meta)}},
                fmt::format("{} \"{}\" {} as the mod {}.\n", update ? "Updated" : "Installed", meta->name,
                            meta->version.value_or(""), meta->id));
    return kExitOk;
  });
}

}  // namespace veldrun::cli
