// `mods list`, `mods remove`, `mods select`, `mods scan` and `mods verify`.
#include <iostream>

#include <fmt/format.h>

#include "cli/verbs/mods/mods_verbs.h"
#include "common/log.h"
#include "common/text.h"
#include "engine/app/content/content_library.h"
#include "engine/app/content/content_selection.h"
#include "engine/app/prefs/local_prefs.h"
#include "engine/data/vfs/engine.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/mods/catalogue/catalogue_download.h"
#include "engine/mods/catalogue/mod_list.h"
#include "engine/mods/library/local_mods.h"
#include "engine/mods/library/mod_verification.h"
#include "engine/mods/mods_errors.h"
#include "engine/mods/scan/compatibility_scan.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::cli {

namespace {

// Writes an absent value as JSON null, so the key is always there and a reader need not test for
// it.
Json optionalText(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// Describes one playable content. Any status other than Ready is written as "needs-base".
Json libraryJson(const app::ContentLibraryItem& item) {
  bool ready = item.status == app::ContentStatus::Ready;
  return {{"id", item.id},
          {"kind", item.kind == app::ContentKind::Mod ? "mod" : "builtin"},
          {"name", item.name},
          {"version", optionalText(item.version)},
          {"profile", item.profileId},
          {"baseProfile", item.baseProfile},
          {"extensions", item.extensions},
          {"installed", item.installed},
          {"status", ready ? "ready" : "needs-base"}};
}

// Describes one row of the mod list. The local mod may be null, for an entry that is only in the
// catalogue, and "incomplete" is then false.
Json entryJson(const mods::ModListEntry& entry, const mods::LocalMod* local) {
  const mods::ModMeta& meta = entry.meta;
  return {{"id", meta.id},
          {"name", meta.name},
          {"status", mods::modStatusName(entry.status)},
          {"version", optionalText(meta.version)},
          {"latestVersion", optionalText(entry.latestVersion)},
          {"supported", meta.supported},
          {"incomplete", local && local->incomplete},
          {"description", optionalText(meta.description)},
          {"authors", meta.authors},
          {"website", optionalText(meta.website)},
          {"download", optionalText(meta.download)},
          {"downloadSize", meta.downloadSize ? Json(*meta.downloadSize) : Json(nullptr)},
          {"manualDownload", meta.manualDownload}};
}

// Opens the preferences afresh on each call. They live in the data folder, not in the storage root
// that holds the mods.
app::LocalPrefs preferencesOf(const ModsRun& run) {
  return app::LocalPrefs(run.dataFolder() / app::kPreferencesFile);
}

// Empty when no choice has been stored. Callers must handle that case apart from a content id.
std::optional<std::string> selectedContent(const ModsRun& run) {
  return preferencesOf(run).get(app::kActiveContentPreference);
}

// The storage object is local, so the library listing gets a pointer that is valid only for the
// duration of the call.
std::vector<app::ContentLibraryItem> contentLibrary(const ModsRun& run) {
  RealFileSystemDir storage(run.storageRoot());
  return app::listContentLibrary(&storage);
}

// Keys of the installation's own rules, art, AI and interface files: the
// keys of the unextended game for the scan. Empty when nothing is imported.
mods::KeyClassification gameKeysOf(const std::filesystem::path& storageRoot) {
  // Mounts the installation in a temporary engine and collects every key of the four INI files,
  // whatever section it is in. The scan uses the set to tell the game's own keys from a mod's.
  mods::KeyClassification keys;
  try {
    Engine engine;
    engine.initRfs(std::make_shared<RealFileSystemDir>(storageRoot));
    std::vector<std::string> paths;
    // The game's profile is detected from the list of file paths, so the root has to be mounted
    // and listed before the game resources can be.
    for (const RfsEntry& entry : engine.rfs()->listRfsFileEntries()) paths.push_back(entry.path);
    mountGameResources(engine, detectGameProfile(paths));
    for (const char* name : {"rules.ini", "art.ini", "ai.ini", "ui.ini"}) {
      for (const IniSection* section : engine.getIni(engine.getFileNameVariant(name)).getOrderedSections()) {
        for (const auto& [key, value] : section->entries()) keys.gameKeys.insert(key);
      }
    }
  } catch (const Error& e) {
    log::warn("ModManager", "The game's own keys are unknown, so none are told apart: {}", e.what());
  }
  return keys;
}

// Gives the scan as data, with all three support flags of each feature. The grouping into
// complete, partial and unsupported is made only in scanText.
Json scanJson(const std::string& id, const mods::CompatibilityScan& scan) {
  Json features = Json::array();
  for (const mods::FeatureUse& use : scan.features) {
    const mods::FeatureSupport& support = use.feature->support;
    features.push_back({{"id", use.feature->id},
                        {"name", use.feature->name},
                        {"occurrences", use.occurrences},
                        {"implemented", support.implemented},
                        {"parserImplemented", support.parserImplemented},
                        {"runtimeImplemented", support.runtimeImplemented}});
  }
  return {{"id", id},
          {"sources", scan.sources},
          {"missingSources", scan.missingSources},
          {"features", features},
          {"aresKeys", scan.aresKeys},
          {"contentKeys", scan.contentKeys},
          {"gameKeys", scan.gameKeys},
          {"unclassifiedKeys", scan.unclassifiedKeys}};
}

std::string scanText(const std::string& id, const mods::CompatibilityScan& scan) {
  // With no source files there is nothing to count. A row of zeros would look like a mod that uses
  // no extensions, so another message is returned.
  if (scan.sources.empty()) {
    return fmt::format(
        "{}: No loose INI files found. This mod may keep its rules in MIX archives; the runtime scan at "
        "launch is authoritative.\n",
        id);
  }
  // Each feature falls into exactly one group, so the three counts add up to the number of
  // features. A feature marked implemented but without runtime support is partial if its parser
  // exists, and unsupported if not.
  size_t complete = 0, partial = 0, unsupported = 0;
  for (const mods::FeatureUse& use : scan.features) {
    const mods::FeatureSupport& support = use.feature->support;
    if (support.implemented && support.runtimeImplemented) {
      ++complete;
    } else if (support.parserImplemented) {
      ++partial;
    } else {
      ++unsupported;
    }
  }
  std::string text = fmt::format(
      "{}: extension features complete {}, partial {}, unsupported {}; unknown keys {}; sources {} ({})\n",
      id, complete, partial, unsupported, scan.unclassifiedKeys, scan.sources.size(),
      fmt::join(scan.sources, ", "));
  for (const mods::FeatureUse& use : scan.features)
    text += fmt::format("  {} ({} keys)\n", use.feature->name, use.occurrences);
  // Added when some INI files were not found loose, to tell the reader that the counts above may
  // not cover the whole mod.
  if (!scan.missingSources.empty()) {
    text += "  (MIX-embedded INIs are not scanned here; the runtime scan at launch is authoritative.)\n";
  }
  return text;
}

}  // namespace

// Joins three views: the mods on disk, the catalogue, and the library of playable content with the
// current selection. The JSON and the text are built side by side in the same loops, so a change
// to one usually needs its match in the other.
int runModsList(const GlobalOptions& global, const ModsVerbOptions& options) {
  return runModsVerb(global, options.json, [&](ModsRun& run) {
    run.store();  // puts back what an interrupted installation left
    std::vector<mods::LocalMod> local = mods::listLocalMods(run.storageRoot());
    std::vector<mods::ModMeta> remote;
    // Only a metadata error is tolerated: the list is then built from the local mods alone and a
    // warning is logged. Other exceptions still end the verb.
    try {
      remote = catalogueEntries(options.catalogue);
    } catch (const mods::ModMetaError& e) {
      log::warn("ModManager", "Failed to fetch remote mods: {}", e.what());
    }
    std::vector<mods::ModMeta> localMeta;
    for (const mods::LocalMod& mod : local) localMeta.push_back(mod.meta);
    std::vector<mods::ModListEntry> list = mods::buildModList(localMeta, remote);
    std::vector<app::ContentLibraryItem> library = contentLibrary(run);
    std::optional<std::string> selected = selectedContent(run);

    Json content = Json::array(), entries = Json::array();
    std::string text = "Contents:\n";
    for (const app::ContentLibraryItem& item : library) {
      content.push_back(libraryJson(item));
      bool ready = item.status == app::ContentStatus::Ready;
      // The selected content is marked with a star. With nothing stored the comparison is false
      // for every item, so no star is shown.
      text += fmt::format("  {}{} - {}{}\n", selected == item.id ? "* " : "  ", item.id, item.name,
                          ready ? "" : " (" + text::toUpperAscii(item.baseProfile) + " base required)");
    }
    text += "Mods:\n";
    for (const mods::ModListEntry& entry : list) {
      // Finds the local mod behind the entry, which supplies the incomplete flag. Entries that are
      // not installed are passed over and keep a null pointer. The pointer refers into the local
      // list, which must not change while it is in use.
      const mods::LocalMod* mod = nullptr;
      for (const mods::LocalMod& candidate : local) {
        if (candidate.meta.id == entry.meta.id && entry.status != mods::ModStatus::NotInstalled)
          mod = &candidate;
      }
      entries.push_back(entryJson(entry, mod));
      // A mod at version 1.0 with 1.1 in the catalogue ends in " 1.0 -> 1.1". A part whose value
      // is absent is dropped along with its separator.
      text += fmt::format("  {} - {} [{}{}]{}{}\n", entry.meta.id, entry.meta.name,
                          mods::modStatusName(entry.status), mod && mod->incomplete ? ", incomplete" : "",
                          entry.meta.version ? " " + *entry.meta.version : "",
                          entry.latestVersion ? " -> " + *entry.latestVersion : "");
    }
    if (list.empty()) text += "  none\n";
    printResult(options.json, {{"selected", optionalText(selected)}, {"content", content}, {"mods", entries}},
                text);
    return kExitOk;
  });
}

// Refuses built-in content, unknown mods and the selected mod, then asks, and deletes only as the
// last step. Each refusal leaves the files untouched.
int runModsRemove(const GlobalOptions& global, const ModsVerbOptions& options) {
  return runModsVerb(global, options.json, [&](ModsRun& run) {
    if (text::startsWithIgnoreCase(options.id, "builtin:"))
      throw ModsUsageError("A built-in content cannot be removed");
    std::optional<std::string> folder = mods::findModFolder(run.storageRoot(), options.id);
    if (!folder) throw ModsUsageError("The mod " + quotedName(options.id) + " is not installed");
    std::optional<std::string> selected = selectedContent(run);
    // Content ids of mods are the folder name with "mod:" in front, so folder abc is compared as
    // mod:abc, ignoring case. Removing the selected mod would leave the stored choice pointing at
    // nothing.
    if (selected && text::equalsIgnoreCase(*selected, "mod:" + *folder)) {
      throw ModsUsageError("The mod " + quotedName(*folder) +
                           " is the selected content; select another first");
    }
    std::string question = "Are you sure you want to uninstall the mod \"" + *folder +
                           "\"? All mod files will be deleted. This cannot be undone.";
    // A script cannot answer the question, so it must give --yes. This check comes before confirm,
    // which makes it an error and not a silent "kept".
    if (!interactive() && !options.yes) throw ModsUsageError(question + " Give --yes to uninstall.");
    if (!confirm(question, options.yes)) {
      printResult(options.json, {{"removed", nullptr}}, "The mod was kept.\n");
      return kExitOk;
    }
    mods::deleteModFiles(run.store(), *folder);
    printResult(options.json, {{"removed", *folder}}, "Removed the mod " + *folder + ".\n");
    return kExitOk;
  });
}

// Stores which content runs from the next start. The id is looked up in the library first, so only
// content that is listed and ready can be stored.
int runModsSelect(const GlobalOptions& global, const ModsVerbOptions& options) {
  return runModsVerb(global, options.json, [&](ModsRun& run) {
    // The return value is dropped; the call is made for its repair of an interrupted installation,
    // which has to happen before the library is read.
    run.store();
    // A bare id is taken as a mod: abc becomes mod:abc. An id with a colon, such as one that
    // starts with builtin:, is used as given.
    std::string id = options.id.find(':') == std::string::npos ? "mod:" + options.id : options.id;
    if (!app::isValidContentId(id)) throw ModsUsageError("Not a content id: " + quotedName(options.id));
    std::vector<app::ContentLibraryItem> library = contentLibrary(run);
    const app::ContentLibraryItem* item = nullptr;
    for (const app::ContentLibraryItem& candidate : library) {
      if (text::equalsIgnoreCase(candidate.id, id)) item = &candidate;
    }
    if (!item) {
      // The library has no such content, so the mod folders are searched just to explain why. The
      // outcome is one of three messages: an incomplete mod, a mod folder that the library does
      // not list, or nothing by that name.
      std::optional<std::string> folder =
          id.starts_with("mod:") ? mods::findModFolder(run.storageRoot(), id.substr(4)) : std::nullopt;
      bool incomplete = folder && mods::loadLocalMod(run.storageRoot(), *folder).incomplete;
      throw ModsUsageError(incomplete
                               ? "The mod " + quotedName(*folder) + " is incomplete and cannot be selected"
                           : folder ? "The mod " + quotedName(*folder) + " was not installed by Veldrun"
                                    : "No content " + quotedName(id) + " is installed");
    }
    // Content without its base files is listed but cannot be selected; the message names the base
    // to import.
    if (item->status != app::ContentStatus::Ready) {
      throw ModsUsageError(item->name + " needs the " + text::toUpperAscii(item->baseProfile) +
                           " base files, which are not imported");
    }
    app::LocalPrefs prefs = preferencesOf(run);
    // The id stored is the library's own spelling, not the user's, so the exact comparison in
    // runModsList finds it again even if it was typed in another case.
    if (!app::storeContentChoice(prefs, item->id)) throw Error("The choice could not be stored");
    printResult(options.json, {{"selected", item->id}, {"content", libraryJson(*item)}},
                fmt::format("Selected {} ({}). It runs from the next start.\n", item->name, item->id));
    return kExitOk;
  });
}

// Scans one mod when an id is given, and otherwise every local mod. With no mods at all it prints
// a message and an empty list, and still succeeds.
int runModsScan(const GlobalOptions& global, const ModsVerbOptions& options) {
  return runModsVerb(global, options.json, [&](ModsRun& run) {
    std::vector<std::string> folders;
    if (!options.id.empty()) {
      // The folder found is used from here on instead of the text the user typed, since it goes
      // into a file path below.
      std::optional<std::string> folder = mods::findModFolder(run.storageRoot(), options.id);
      if (!folder) throw ModsUsageError("The mod " + quotedName(options.id) + " is not installed");
      folders.push_back(*folder);
    } else {
      for (const mods::LocalMod& mod : mods::listLocalMods(run.storageRoot())) folders.push_back(mod.meta.id);
    }
    // The game's keys are the same for every mod, so the costly mounting is done once, before the
    // loop.
    mods::KeyClassification keys = gameKeysOf(run.storageRoot());
    Json scans = Json::array();
    std::string text;
    for (const std::string& folder : folders) {
      mods::CompatibilityScan scan =
          mods::scanModCompatibility(mods::modsFolderOf(run.storageRoot()) / folder, folder, keys);
      scans.push_back(scanJson(folder, scan));
      text += scanText(folder, scan);
    }
    if (folders.empty()) text = "No mod is installed.\n";
    printResult(options.json, {{"scans", scans}}, text);
    return kExitOk;
  });
}

// Checks the files of one installed mod. Damage is a result and not an exception: the full report
// is printed first, and the exit code then tells a script that the mod is not whole.
int runModsVerify(const GlobalOptions& global, const ModsVerbOptions& options) {
  return runModsVerb(global, options.json, [&](ModsRun& run) {
    run.store();
    // Checked here so that an unknown id is a usage error and is not reported as a damaged mod.
    if (!mods::findModFolder(run.storageRoot(), options.id)) {
      throw ModsUsageError("The mod " + quotedName(options.id) + " is not installed");
    }
    mods::ModVerification result = mods::verifyInstalledMod(run.storageRoot(), options.id);
    std::string text = result.ok() ? fmt::format("The mod {} is whole: {} files, {} bytes checked.\n",
                                                 result.folder, result.filesChecked, result.bytesChecked)
                                   : fmt::format("The mod {} is damaged:\n", result.folder);
    // The problems follow the heading one to a line. The JSON has the same texts as a list,
    // together with the counts, which the text gives only for a whole mod.
    for (const std::string& problem : result.problems) text += "  " + problem + "\n";
    printResult(options.json,
                {{"id", result.folder},
                 {"ok", result.ok()},
                 {"filesChecked", result.filesChecked},
                 {"bytesChecked", result.bytesChecked},
                 {"problems", result.problems}},
                text);
    return result.ok() ? kExitOk : kExitFailure;
  });
}

}  // namespace veldrun::cli
