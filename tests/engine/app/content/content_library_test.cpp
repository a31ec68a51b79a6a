// The content library: editions ready when their required files are stored,
// and mod folders read from their generated metadata.
#include <gtest/gtest.h>

#include "engine/app/content/content_fixture.h"
#include "engine/app/content/content_library.h"

namespace veldrun::app {
namespace {

// Keeps the library's order, so comparing the result checks the order of the items as well as
// their status.
std::vector<std::string> readyIds(const std::vector<ContentLibraryItem>& items) {
  std::vector<std::string> ids;
  for (const ContentLibraryItem& item : items)
    if (item.status == ContentStatus::Ready) ids.push_back(item.id);
  return ids;
}

TEST(ContentLibrary, EditionsAreReadyWhenTheirFilesAreStored) {
  // Without storage both editions are still listed, just not as ready.
  EXPECT_EQ(readyIds(listContentLibrary(nullptr)), std::vector<std::string>{});
  EXPECT_EQ(listContentLibrary(nullptr).size(), 2u);
  testing::ContentStorage content;
  EXPECT_EQ(readyIds(content.library()), std::vector<std::string>{});
  // The steps build on each other in one directory: first nothing is ready, then "ra2" alone, then
  // both. Each library() call reads the storage again.
  content.withEdition("ra2");
  EXPECT_EQ(readyIds(content.library()), std::vector<std::string>{"builtin:ra2"});
  content.withEdition("yr");
  const std::vector<ContentLibraryItem> both = content.library();
  EXPECT_EQ(readyIds(both), (std::vector<std::string>{"builtin:ra2", "builtin:yr"}));
  EXPECT_EQ(both[1].name, "Yuri's Revenge");
}

TEST(ContentLibrary, ModFoldersAreReadFromTheirMetadata) {
  struct Case {
    const char* folder;
    const char* metadata;
    bool importing;
    // Expected: nullptr for "not listed".
    const char* profileId;
    // Not compared when profileId is nullptr, because the loop below moves on once it has seen
    // that the folder isn't listed.
    const char* baseProfile;
    const char* name;
    bool ready;
  };
  // The rows cover which key decides. "byid" has a blank name and so takes its folder's name, and
  // its profileId wins over baseProfile for the profile while the base stays "ra2". "unknown"
  // names a profile that doesn't exist and falls back to "ra2". "half" has valid metadata but is
  // hidden by its import marker.
  const Case cases[] = {
      {"plain", R"({"name": "Plain", "baseProfile": "ra2"})", false, "ra2", "ra2", "Plain", true},
      {"yrmod", R"({"name": "Big", "baseProfile": "yr"})", false, "yr", "yr", "Big", false},
      {"mo", R"({"name": "MO", "runtimeProfile": "mental-omega"})", false, "mental-omega", "yr", "MO", false},
      {"byid", R"({"name": "  ", "profileId": "yr", "baseProfile": "ra2"})", false, "yr", "ra2", "byid",
       true},
      {"unknown", R"({"name": "U", "profile": "tiberian"})", false, "ra2", "ra2", "U", true},
      {"nameless", R"({"version": "1"})", false, nullptr, nullptr, nullptr, false},
      {"broken", "{\"name\": ", false, nullptr, nullptr, nullptr, false},
      {"nometa", "", false, nullptr, nullptr, nullptr, false},
      {"half", R"({"name": "Half"})", true, nullptr, nullptr, nullptr, false},
      {".ra2-import-staging-x-1-0", R"({"name": "Work"})", false, nullptr, nullptr, nullptr, false},
  };
  testing::ContentStorage content;
  // Only "ra2" is stored, so readiness follows the base profile, not the profile: "byid" runs as
  // "yr" on base "ra2" and is ready, while "yrmod" and "mo" have base "yr" and are not.
  content.withEdition("ra2");
  // All folders are written before the single listing, so the broken ones must not keep the good
  // ones from being listed.
  for (const Case& c : cases) content.withMod(c.folder, c.metadata, c.importing);
  const std::vector<ContentLibraryItem> library = content.library();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const ContentLibraryItem* item = nullptr;
    for (const ContentLibraryItem& candidate : library)
      if (candidate.id == std::string("mod:") + c.folder) item = &candidate;
    if (!c.profileId) {
      EXPECT_EQ(item, nullptr);
      continue;
    }
    // Ends the whole test on a missing item, as the checks below dereference the pointer; later
    // rows are then not checked.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, ContentKind::Mod);
    EXPECT_EQ(item->modId, c.folder);
    EXPECT_EQ(item->profileId, c.profileId);
    EXPECT_EQ(item->baseProfile, c.baseProfile);
    EXPECT_EQ(item->name, c.name);
    EXPECT_EQ(item->status == ContentStatus::Ready, c.ready);
  }
}

}  // namespace
}  // namespace veldrun::app
