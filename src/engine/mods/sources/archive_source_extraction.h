// extractArchiveSource: picked archives (a ContentSource whose files are ZIP,
// 7z or RAR archives) unpacked through the validated archive core into an
// extraction folder inside "mods", and offered as a new ContentSource over
// the extracted files. Every archive is listed and checked whole before any
// byte is written: unsafe or colliding paths, links, encrypted entries, the
// caps. A single top folder shared by every file is dropped, and archives
// may not overlap. Disposing of the result removes the extraction folder.
#pragma once

#include <functional>
#include <string>

#include "engine/mods/install/mods_store.h"
#include "engine/storage/archive/extraction_budget.h"
#include "engine/storage/content_source.h"

namespace veldrun::mods {

struct ArchiveExtractionOptions {
  ExtractionLimits limits;
  std::function<void(const std::string& text)> progress;
};

// The given source is disposed in every case. Throws InvalidArchiveError,
// ArchiveExtractionError or ContentRefusedError with the first problem,
// StorageQuotaError when the space is missing; nothing is left behind then.
ContentSource extractArchiveSource(ModsStore& store, ContentSource archives,
                                   const ArchiveExtractionOptions& options = {});

}  // namespace veldrun::mods
