// The content a start plays: a playable request (remembered), else the stored
// choice while it stays playable, else the edition the stored files hold.
#include <gtest/gtest.h>

#include "engine/app/content/content_fixture.h"
#include "engine/app/content/content_selection.h"
#include "engine/app/prefs/local_prefs.h"

namespace veldrun::app {
namespace {

// Base and runtime profile differ: the ra2 files are enough to play this mod, while the selection
// it yields carries the runtime profile, yr.
constexpr const char* kGoodMod = R"({"name": "Good", "baseProfile": "ra2", "runtimeProfile": "yr"})";

// An empty storedBefore leaves the preference unset before the call; an empty storedAfter demands
// that the key is absent afterwards.
struct Case {
  const char* what;
  ContentRequest request;
  std::optional<std::string> storedBefore;
  std::string expectedId;
  std::optional<std::string> storedAfter;
};

TEST(ContentSelection, RequestThenStoredChoiceThenTheStoredEdition) {
  // The storage below holds only the ra2 edition. Asking for builtin:yr with mod:good stored
  // therefore falls back to mod:good and leaves the preference alone, while a stored mod:gone is
  // erased and builtin:ra2 is played without being written. Only a choice that was requested and
  // playable gets newly stored.
  const Case cases[] = {
      {"nothing asked", {}, std::nullopt, "builtin:ra2", std::nullopt},
      {"an edition", {"builtin:ra2", {}}, std::nullopt, "builtin:ra2", "builtin:ra2"},
      {"a mod", {"mod:good", {}}, std::nullopt, "mod:good", "mod:good"},
      {"a mod by --mod", {{}, "good"}, "builtin:ra2", "mod:good", "mod:good"},
      {"an invalid id falls to --mod", {"good", "good"}, std::nullopt, "mod:good", "mod:good"},
      {"an edition without its files", {"builtin:yr", {}}, "mod:good", "mod:good", "mod:good"},
      {"a mod without its base", {"mod:bigyr", {}}, std::nullopt, "builtin:ra2", std::nullopt},
      {"a mod still importing", {"mod:half", {}}, std::nullopt, "builtin:ra2", std::nullopt},
      {"an invalid mod id", {{}, "../good"}, std::nullopt, "builtin:ra2", std::nullopt},
      {"the stored choice", {}, "mod:good", "mod:good", "mod:good"},
      {"a stored mod now gone", {}, "mod:gone", "builtin:ra2", std::nullopt},
      {"a stored id that is no id", {}, "builtin:tiberian", "builtin:ra2", std::nullopt},
  };
  testing::ContentStorage content;
  // bigyr lacks its base files, as only ra2 is added, and the third argument marks half as an
  // import that has not finished; its metadata is otherwise the same as good's.
  content.withEdition("ra2")
      .withMod("good", kGoodMod)
      .withMod("bigyr", R"({"name": "Big", "baseProfile": "yr"})")
      .withMod("half", kGoodMod, true);
  const RealFileSystemDir storage = content.storage();
  const std::vector<ContentLibraryItem> library = listContentLibrary(&storage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh preferences for each row keep a choice remembered by one case from deciding the next;
    // library and storage are only read, so the rows share them.
    LocalPrefs prefs;
    if (c.storedBefore) prefs.set(kActiveContentPreference, *c.storedBefore);
    const ContentSelection selection =
        resolveContentSelection(c.request, prefs, library, storage.getRawFiles());
    EXPECT_EQ(selection.id, c.expectedId);
    EXPECT_EQ(prefs.get(kActiveContentPreference), c.storedAfter);
  }
}

TEST(ContentSelection, AModPlaysWithTheProfileItsMetadataNames) {
  testing::ContentStorage content;
  content.withEdition("ra2").withMod("good", kGoodMod);
  const RealFileSystemDir storage = content.storage();
  LocalPrefs prefs;
  const ContentSelection selection =
      resolveContentSelection({"mod:good", {}}, prefs, listContentLibrary(&storage), storage.getRawFiles());
  EXPECT_EQ(selection, (ContentSelection{"mod:good", ContentKind::Mod, "yr", "good"}));
}

TEST(ContentSelection, WithoutARequestTheStoredFilesTellTheEdition) {
  testing::ContentStorage content;
  content.withEdition("yr");
  const RealFileSystemDir storage = content.storage();
  LocalPrefs prefs;
  EXPECT_EQ(resolveContentSelection({}, prefs, listContentLibrary(&storage), storage.getRawFiles()),
            (ContentSelection{"builtin:yr", ContentKind::Builtin, "yr", std::nullopt}));
  // When the library cannot be read, a request is taken as it is.
  EXPECT_EQ(resolveContentSelection({"builtin:mental-omega", {}}, prefs, std::nullopt, {}).profileId,
            "mental-omega");
  // This depends on the call before it: that request was remembered in the same prefs, and without
  // a library the stored choice is taken unchecked as well.
  EXPECT_EQ(resolveContentSelection({}, prefs, std::nullopt, {}).id, "builtin:mental-omega");
}

}  // namespace
}  // namespace veldrun::app
