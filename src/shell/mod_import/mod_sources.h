// The ways a mod import's staging folder is filled, and how it is listed
// afterwards (shared by the mod import steps).
#pragma once

#include <string>
#include <vector>

#include "shell/files/folder_walk.h"
#include "shell/import_progress.h"
#include "shell/mod_import/mod_import.h"

namespace veldrun::shell {

inline constexpr const char* kFallbackModSourceName = "imported-mod";

// The walk texts of mod folders (the picked folder and the staging folder).
const WalkTexts& modFolderWalkTexts();

// The file's path relative to the walked folder, by the imported path rules:
// a name that holds "\" is split there, as the game's own paths separate
// folders with it.
std::vector<std::string> importedPathOfWalkedFile(const WalkedFile& file);

struct ModFolderFile {
  WalkedFile file;
  std::vector<std::string> segments;  // the imported path
  std::string path;                   // the same joined with "/"
};

struct ModFolderListing {
  std::string folder;  // canonical
  std::string sourceName;
  std::vector<ModFolderFile> files;  // in walk order
  uint64_t totalBytes = 0;
};

// The files of a picked mod folder, each checked by the imported path rules,
// the folder limits and unique ignoring case; links are refused. Throws
// ShellError with the import's failure text.
ModFolderListing listModFolder(const std::string& sourcePath);

// Each fills the staging folder and returns the source name, or throws
// ShellError with the import's failure text.
std::string fillFromModFolder(const std::string& sourcePath, const std::string& staging,
                              const ProgressListener& progress);
std::string fillFromModArchives(const std::vector<std::string>& archivePaths, const std::string& staging,
                                const ProgressListener& progress);

// Every file of the staging folder, sorted by ASCII-lower-cased path.
std::vector<ModImportFile> listModStaging(const std::string& staging);

}  // namespace veldrun::shell
