// What an installation will write, decided before anything is: the target
// folder's name and the checked list of files with the paths they are
// stored under.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/mods/install/mods_store.h"
#include "engine/storage/content_source.h"

namespace veldrun::mods {

struct PlannedFile {
  std::string sourcePath;  // as the source lists it
  std::string storedPath;  // normalised, folders spelled as their first file spells them
  uint64_t size = 0;
};

// Every file of the source, in its order. Throws ContentRefusedError with the
// first problem: an invalid size, an unsafe path (the game path rules), a
// reserved name (the metadata and marker files at the top, and any name of a
// part "x.part000", which storage would read as a piece of "x"), a duplicate
// ignoring case, a file where a folder is needed or the other way round, or
// no file at all.
std::vector<PlannedFile> planContentFiles(const ContentSource& source);

struct TargetChoice {
  std::string folder;
  bool replaces = false;  // an entry of that name is in the mods folder
};

// The folder an installation goes to: the requested name (a mod id as it is
// spelled, any other text by its slug; an existing entry of that name, in
// any case, is reused as spelled), or the slug of the
// source's name made unique with "-2", "-3", ...; except that a folder whose
// metadata names the same source (by slug) is reused, so installing a source
// again replaces it. Work entries never count.
TargetChoice chooseTargetFolder(const ModsStore& store, const std::optional<std::string>& requestedName,
                                const std::optional<std::string>& sourceName);

}  // namespace veldrun::mods
