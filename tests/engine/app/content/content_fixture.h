// Engine storage holding editions and mod folders, for the content tests.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/app/content/content_library.h"
#include "engine/storage/real_file_system_dir.h"
#include "support/test_paths.h"

namespace veldrun::testing {

using app::ContentLibraryItem;

class ContentStorage {
 public:
  // The edition's required archives (empty files) at the storage root.
  ContentStorage& withEdition(const std::string& profileId);
  // A folder under "mods" holding `metadata` as its ".ra2-content.json"
  // (none when empty), and the import marker when `importing`.
  ContentStorage& withMod(const std::string& folder, const std::string& metadata, bool importing = false);

  // A fresh view, so it sees every file written so far.
  RealFileSystemDir storage() const { return RealFileSystemDir(dir_.path()); }
  std::vector<ContentLibraryItem> library() const;

 private:
  TempDir dir_;
};

}  // namespace veldrun::testing
