/*
 * Puts a staged content folder in the place of an installed one, and restores the old one when a
 * step fails. commitStagedContent tries folder moves first and falls back to copying; both ways
 * end in finaliseCommittedContent, which checks and prunes the target. The import marker carries
 * the state: while a folder holds it, the folder does not count as installed, so it is written
 * before risky work and removed near the end. An existing target is backed up before it is
 * changed, and the backup is deleted only after success or a completed restore.
 */
#include "engine/mods/install/content_commit.h"

#include <algorithm>
#include <exception>
#include <set>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/install/content_tree.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"

namespace veldrun::mods {

namespace {

constexpr const char* kComponent = "Mods";
constexpr std::string_view kMarkerFirst[] = {kImportMarkerFile};
constexpr std::string_view kMetadataLast[] = {kMetadataFile};

// Counts the slashes: "a" has depth 0 and "a/b/c.txt" has depth 2.
size_t depthOf(const std::string& path) {
  return static_cast<size_t>(std::count(path.begin(), path.end(), '/'));
}

// Runs a clean-up whose own failure must not hide the first one.
void quietly(const std::function<void()>& work, const char* what) {
  try {
    work();
  } catch (const std::exception& e) {
    log::warn(kComponent, "Could not {}: {}", what, e.what());
  }
}

// Only picks a name that is free in the store; the folder itself appears when the caller moves or
// copies into it.
std::string allocateBackup(const ModsStore& store, const std::string& target) {
  return allocateWorkName(kBackupPrefix, target, [&](const std::string& name) { return store.exists(name); });
}

// Brings the staged files into the target by copying, metadata last. What
// the target holds of a staged file (its whole file or parts, in any
// spelling) goes first, so no old piece mixes with the new ones.
void copyStagedFiles(ModsStore& store, const std::string& staging, const std::string& target) {
  const std::string from = store.pathOf(staging), to = store.pathOf(target);
  std::vector<TreeEntry> staged = listTree(from);
  std::set<std::string> stagedFiles;  // lower-cased logical paths
  for (const TreeEntry& entry : staged) {
    if (entry.kind == TreeEntryKind::File && entry.path != kImportMarkerFile)
      stagedFiles.insert(text::toLowerAscii(logicalFileOf(entry.path)));
  }
  for (const TreeEntry& entry : listTree(to)) {
    // The marker is left out of stagedFiles, so the one copyCommit has just written to the target
    // survives this loop.
    if (entry.kind != TreeEntryKind::File ||
        !stagedFiles.contains(text::toLowerAscii(logicalFileOf(entry.path))))
      continue;
    // A non-zero result means the removal failed.
    if (shell::removeTree(to + "/" + entry.path)) {
      throw IOError("Could not remove obsolete content file: " + quotedName(entry.path));
    }
  }
  // The comparison is true only when b alone is the metadata file, so that file moves to the end
  // and the others keep their order.
  std::stable_sort(staged.begin(), staged.end(), [](const TreeEntry& a, const TreeEntry& b) {
    return (a.path == kMetadataFile) < (b.path == kMetadataFile);
  });
  TreeWriter writer(to, UINT64_MAX);
  for (const TreeEntry& entry : staged) {
    if (entry.kind == TreeEntryKind::File && entry.path != kImportMarkerFile) writer.copyFrom(from, entry);
  }
}

void writeMarker(ModsStore& store, const std::string& folder, const ExpectedContent& expected) {
  std::optional<std::string> sourceName;
  if (expected.metadata.contains("sourceName"))
    sourceName = expected.metadata["sourceName"].get<std::string>();
  store.writeTopFile(folder, kImportMarkerFile, importMarkerText(expected.id, sourceName));
}

// Marks the folder as not an installation, then removes it.
void discardMarked(ModsStore& store, const std::string& folder, const ExpectedContent& expected) {
  // The target may not exist, for instance when the move into it failed, and then there is nothing
  // to undo.
  if (!store.exists(folder)) return;
  writeMarker(store, folder, expected);
  store.removeFolder(folder);
}

// Needs the marker to be in the staging folder already, since the folder is moved whole and
// finaliseCommittedContent requires it.
void moveCommit(ModsStore& store, const std::string& staging, const std::string& target,
                const ExpectedContent& expected, const StepReporter& step) {
  if (!store.exists(target)) {
    step("Committing content...");
    // Outside the try block on purpose: if this first move is refused, nothing needs undoing and
    // commitStagedContent can still copy.
    store.moveFolder(staging, target);
    try {
      step("Finalising content...");
      finaliseCommittedContent(store, target, expected);
    } catch (...) {
      std::exception_ptr first = std::current_exception();
      try {
        discardMarked(store, target, expected);
      } catch (const std::exception& cleanup) {
        throw Error(std::string("Content replacement failed and cleanup is fail-closed: ") + cleanup.what(),
                    first);
      }
      throw;
    }
    return;
  }

  step("Backing up the installed content...");
  // Listed before the move, so that the backup can be compared with what was there. The comparison
  // covers path, kind and size, not the bytes.
  std::vector<TreeEntry> before = listTree(store.pathOf(target));
  std::string backup = allocateBackup(store, target);
  store.moveFolder(target, backup);
  bool confirmed = false;
  try {
    std::vector<TreeEntry> after = listTree(store.pathOf(backup));
    bool same =
        before.size() == after.size() &&
        std::equal(before.begin(), before.end(), after.begin(), [](const TreeEntry& a, const TreeEntry& b) {
          return a.path == b.path && a.kind == b.kind && a.size == b.size;
        });
    if (!same) throw Error("Installed content backup is incomplete");
    confirmed = true;
    step("Committing content...");
    store.moveFolder(staging, target);
    step("Finalising content...");
    finaliseCommittedContent(store, target, expected);
  } catch (...) {
    std::exception_ptr first = std::current_exception();
    // With an unconfirmed backup no rollback is tried: the backup folder stays where it is, and
    // the error carries the first failure as its cause.
    if (!confirmed) {
      throw Error("Content replacement failed and the prior installation backup could not be validated",
                  first);
    }
    try {
      // The order matters: the partial target has to go before the backup can take its name back.
      if (!store.exists(backup)) throw Error("Content rollback backup is missing: " + quotedName(backup));
      try {
        discardMarked(store, target, expected);
      } catch (const std::exception&) {
        throw Error("Could not remove partial content directory: " + quotedName(target));
      }
      try {
        store.moveFolder(backup, target);
      } catch (const std::exception& e) {
        throw Error(std::string("Content rollback could not restore the prior installation: ") + e.what());
      }
      quietly([&] { store.removeFolder(staging); }, "remove the staging folder");
    } catch (const std::exception& rollback) {
      throw Error(std::string("Content replacement failed and rollback is fail-closed: ") + rollback.what(),
                  first);
    }
    // The rollback worked, so the caller gets the original error.
    throw;
  }
  // The new content is already finalised here, so a backup that cannot be deleted is only logged.
  quietly([&] { store.removeFolder(backup); }, "remove the backup of the replaced content");
}

// Rebuilds the target from the backup by copying. The target is marked before the first file
// arrives, and the backup is removed only after the two trees compare equal, so a failure before
// that removal leaves the backup in place.
void restoreFromBackupCopy(ModsStore& store, const std::string& backup, const std::string& target,
                           const ExpectedContent& expected) {
  if (!store.exists(backup)) throw Error("Content rollback backup is missing: " + quotedName(backup));
  try {
    store.removeFolder(target);
  } catch (const std::exception&) {
    throw Error("Could not remove partial content directory: " + quotedName(target));
  }
  try {
    store.createFolder(target);
    writeMarker(store, target, expected);
    copyTree(store.pathOf(backup), store.pathOf(target), kMarkerFirst, kMetadataLast);
    // A backup that holds a marker itself was not a finished installation, so the restored folder
    // keeps its marker too. Otherwise the marker goes before the comparison, as the backup has no
    // such file.
    if (!store.holdsMarker(backup)) {
      try {
        store.removeTopFile(target, kImportMarkerFile);
      } catch (const std::exception&) {
        throw Error("Could not remove the rollback marker");
      }
    }
    if (!sameTree(store.pathOf(backup), store.pathOf(target)))
      throw Error("Content rollback copy is incomplete");
    store.removeFolder(backup);
  } catch (const std::exception& e) {
    throw Error(std::string("Content rollback could not restore the prior installation: ") + e.what());
  }
}

// Works inside the target folder, so a complete backup copy has to exist before the first change.
// If making the backup fails, the target is still untouched and only the partial backup is
// removed.
void copyCommit(ModsStore& store, const std::string& staging, const std::string& target,
                const ExpectedContent& expected, const StepReporter& step) {
  std::optional<std::string> backup;
  if (store.exists(target)) {
    step("Backing up the installed content...");
    backup = allocateBackup(store, target);
    try {
      copyTree(store.pathOf(target), store.pathOf(*backup), kMarkerFirst, kMetadataLast);
      if (!sameTree(store.pathOf(target), store.pathOf(*backup))) {
        throw Error("Installed content backup is incomplete: " + quotedName(target));
      }
    } catch (...) {
      quietly([&] { store.removeFolder(*backup); }, "remove an incomplete backup");
      throw;
    }
  }
  try {
    step("Committing content...");
    if (!store.exists(target)) store.createFolder(target);
    // Written before any content changes, so a copy that is cut short leaves a folder marked as
    // unfinished.
    writeMarker(store, target, expected);
    copyStagedFiles(store, staging, target);
    step("Finalising content...");
    finaliseCommittedContent(store, target, expected);
  } catch (...) {
    std::exception_ptr first = std::current_exception();
    try {
      // Without a backup there was no earlier installation, so undoing means removing the new
      // folder.
      if (backup) {
        restoreFromBackupCopy(store, *backup, target, expected);
      } else {
        discardMarked(store, target, expected);
      }
    } catch (const std::exception& rollback) {
      throw Error(std::string("Content replacement failed and rollback is fail-closed: ") + rollback.what(),
                  first);
    }
    throw;
  }
  // Copying leaves the staging folder behind, unlike a move, so it is removed here.
  quietly([&] { store.removeFolder(staging); }, "remove the staging folder");
  if (backup) quietly([&] { store.removeFolder(*backup); }, "remove the backup of the replaced content");
}

}  // namespace

// Verifies the folder with its marker, removes what is not expected, syncs, drops the marker and
// verifies again. An error before the marker is dropped leaves the folder marked, and the callers
// then roll back.
void finaliseCommittedContent(ModsStore& store, const std::string& target, const ExpectedContent& expected) {
  const std::string folder = store.pathOf(target);
  verifyContentFolder(folder, expected, true, MarkerRule::Required);

  std::set<std::string> expectedFiles, expectedFolders;  // exact spellings
  for (const ContentFileRecord& file : expected.files) {
    expectedFiles.insert(file.path);
    // Adds each parent folder: "data/maps/a.txt" gives "data" and "data/maps".
    for (size_t slash = file.path.find('/'); slash != std::string::npos;
         slash = file.path.find('/', slash + 1))
      expectedFolders.insert(file.path.substr(0, slash));
  }
  std::vector<TreeEntry> entries = listTree(folder);
  // Deepest entries first, so no later entry lies inside a folder that was already removed.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TreeEntry& a, const TreeEntry& b) { return depthOf(a.path) > depthOf(b.path); });
  for (const TreeEntry& entry : entries) {
    if (entry.kind == TreeEntryKind::Folder) {
      if (expectedFolders.contains(entry.path)) continue;
      if (shell::removeTree(folder + "/" + entry.path)) {
        throw Error("Could not remove obsolete content directory: " + quotedName(entry.path));
      }
    } else if (entry.path != kImportMarkerFile && entry.path != kMetadataFile &&
               !expectedFiles.contains(logicalFileOf(entry.path))) {
      // Compared by logical file, so the stored parts of an expected file are kept. Spelling must
      // match exactly here, while copyStagedFiles ignores case.
      if (shell::removeTree(folder + "/" + entry.path)) {
        throw Error("Could not remove obsolete content file: " + quotedName(entry.path));
      }
    }
  }
  // Every byte is on the disk before the folder counts as installed.
  syncTree(folder);
  try {
    store.removeTopFile(target, kImportMarkerFile);
  } catch (const std::exception&) {
    throw Error("Could not remove the content import marker");
  }
  verifyContentFolder(folder, expected, false, MarkerRule::Absent);
}

// Only MoveUnavailableError leads on to the copying way; other errors from moveCommit reach the
// caller.
void commitStagedContent(ModsStore& store, const std::string& staging, const std::string& target,
                         const ExpectedContent& expected, const StepReporter& step) {
  if (store.folderMovesAvailable()) {
    try {
      moveCommit(store, staging, target, expected, step);
      return;
    } catch (const MoveUnavailableError&) {
      // The storage refused its first move: nothing was changed yet.
    }
  }
  copyCommit(store, staging, target, expected, step);
}

}  // namespace veldrun::mods
