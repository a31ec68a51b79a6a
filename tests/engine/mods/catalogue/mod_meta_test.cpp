/*
 * Feeds short INI texts to the readers of mod metadata and of the catalogue, then merges installed
 * mods with catalogue entries into one list. A single mod without a usable ID or Name is an error,
 * but inside a catalogue such an entry is skipped and the rest is kept. The merged list has the
 * installed mods first, in their order, followed by those only the catalogue has.
 */
#include "engine/mods/catalogue/mod_meta.h"

#include <gtest/gtest.h>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/mods/catalogue/mod_catalogue.h"
#include "engine/mods/catalogue/mod_list.h"
#include "engine/mods/mods_errors.h"

namespace veldrun::mods {
namespace {

ModMeta metaOf(const std::string& keys) {
  IniFile ini("[Mod]\n" + keys);
  return modMetaFromIni(*ini.getSection("Mod"));
}

TEST(ModMeta, ReadsTheKeysOfAModAndRefusesAnUnusableOne) {
  // Name loses its outer spaces, the empty Description counts as absent, the size is cut to whole
  // bytes and the digest is stored in lower case, while Website keeps the spelling it was given.
  ModMeta meta = metaOf(
      "ID=my-mod_2\nName= My Mod \nDescription=\nAuthor[]=Ann\nAuthor[]=Bo\nWebsite=HTTPS://example.org\n"
      "Version=1.2\nDownload=mods/my.zip\nDownloadSize=1048576.7\nManualDownload=yes\n"
      "SHA256=ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789\n");
  EXPECT_EQ(meta.id, "my-mod_2");
  EXPECT_EQ(meta.name, "My Mod");
  EXPECT_TRUE(meta.supported);
  EXPECT_FALSE(meta.description);
  EXPECT_EQ(meta.authors, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(meta.website, "HTTPS://example.org");
  EXPECT_EQ(meta.downloadSize, 1048576u);  // whole bytes
  EXPECT_TRUE(meta.manualDownload);
  EXPECT_EQ(meta.sha256, "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");

  struct Size {
    const char* text;
    std::optional<uint64_t> bytes;
  };
  // Sizes that are zero, negative, not numbers or beyond the range of a double become unknown
  // instead of failing the whole mod.
  for (const Size& size : {Size{"0", std::nullopt}, Size{"-5", std::nullopt}, Size{"abc", std::nullopt},
                           Size{"1e400", std::nullopt}, Size{"12", 12}}) {
    EXPECT_EQ(metaOf(std::string("ID=a\nName=a\nDownloadSize=") + size.text).downloadSize, size.bytes)
        << size.text;
  }
  EXPECT_FALSE(metaOf("ID=a\nName=a\nWebsite=javascript:alert(1)").website);
  EXPECT_EQ(metaOf("ID=a\nName=a\nAuthor=Ann, Bo").authors, std::vector<std::string>{"Ann, Bo"});

  // The ID becomes the folder name of an installed mod, so one with a path in it must not get
  // through.
  const std::pair<const char*, const char*> refused[] = {
      {"Name=a", "Mod meta missing ID"},
      {"ID=a", "Mod meta missing Name"},
      {"ID=../a\nName=a",
       "Mod meta has invalid ID \"../a\". ID must contain only alphanumeric characters, dash (-) or "
       "underscore (_)"},
  };
  for (const auto& [keys, message] : refused) {
    try {
      metaOf(keys);
      ADD_FAILURE() << keys;
    } catch (const ModMetaError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

TEST(ModCatalogue, ListsTheEntriesItsGeneralSectionNames) {
  // [General] sets the order, so "second" comes before "first" although its section stands later.
  // "missing" has no section and "broken" has no ID, so both drop out and two entries remain.
  std::vector<ModMeta> entries = readModCatalogue(
      "[General]\n0=second\n1=missing\n2=first\n3=broken\n[first]\nID=first\nName=First\n[second]\nID="
      "second\n"
      "Name=Second\n[broken]\nName=No id\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, "second");
  EXPECT_EQ(entries[1].id, "first");
  EXPECT_THROW(readModCatalogue("[first]\nID=first\nName=First\n"), ModMetaError);
  EXPECT_TRUE(readModCatalogue(shippedModCatalogue()).empty());
}

TEST(ModList, MatchesInstalledModsWithTheCatalogueById) {
  auto meta = [](const char* id, std::optional<std::string> version) {
    ModMeta m;
    m.id = id;
    m.name = id;
    m.version = std::move(version);
    m.download = std::string("https://example.org/") + id + ".zip";
    return m;
  };
  std::vector<ModMeta> local = {meta("same", "1"), meta("Older", "1"), meta("mine", std::nullopt)};
  local[1].download.reset();
  std::vector<ModMeta> remote = {meta("older", "2"), meta("new", "1"), meta("same", "1")};
  std::vector<ModListEntry> list = buildModList(local, remote);
  // Three installed mods plus "new", the one catalogue entry without a local match. "Older" meets
  // "older" despite the case and differs in version, 1 against 2, so it has an update.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].status, ModStatus::Installed);
  EXPECT_EQ(list[1].status, ModStatus::UpdateAvailable);
  EXPECT_EQ(list[1].meta.id, "Older");
  EXPECT_EQ(list[1].latestVersion, "2");
  EXPECT_EQ(list[1].meta.download, "https://example.org/older.zip");
  EXPECT_EQ(list[2].status, ModStatus::Installed);
  EXPECT_EQ(list[3].status, ModStatus::NotInstalled);
  EXPECT_EQ(list[3].meta.id, "new");
  EXPECT_THROW(makeModListEntry(std::nullopt, std::nullopt), Error);
}

}  // namespace
}  // namespace veldrun::mods
