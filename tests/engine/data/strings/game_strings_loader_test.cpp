// The order in which the application's string table is filled.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "engine/data/formats/csf/csf_writer.h"
#include "engine/data/strings/game_strings_loader.h"
#include "engine/data/vfs/mem_archive.h"

namespace veldrun {
namespace {

// Builds the bytes of a CSF table in which each label has exactly one text and no optional second
// value. The language is stored in the table, and the loader test below relies on it.
std::vector<uint8_t> csfOf(std::vector<std::pair<std::string, std::string>> labels,
                           CsfLanguage language = CsfLanguage::EnglishUS) {
  std::vector<CsfLabel> out;
  for (auto& [name, text] : labels) out.push_back({name, {{text, std::nullopt}}});
  return writeCsf(out, language);
}

ResourceFetcher fetcherOf(std::map<std::string, std::vector<uint8_t>> files) {
  // The map is moved into the closure, so the fetcher stays usable after this function returns.
  // Paths must match exactly; an unknown one gives no value, which stands for a file that is not
  // available.
  return [files = std::move(files)](std::string_view path) -> std::optional<std::vector<uint8_t>> {
    auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
}

std::vector<uint8_t> jsonBytes(const nlohmann::json& json) {
  std::string text = json.dump();
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(GameStrings, ApplicationTableUsesTheLocaleOfItsCsf) {
  Strings strings;
  // The CSF is marked German, so de-DE.json is chosen and the English file beside it is ignored.
  // GUI:Back is only in the CSF and keeps its text from there.
  loadApplicationStrings(
      strings,
      fetcherOf({{"ra2/general.csf", csfOf({{"GUI:OK", "OK"}, {"GUI:Back", "Back"}}, CsfLanguage::German)},
                 {"locale/de-DE.json", jsonBytes({{"GUI:OK", "Gut"}})},
                 {"locale/en-US.json", jsonBytes({{"GUI:OK", "Okay"}})}}),
      {});
  EXPECT_EQ(strings.get("GUI:OK"), "Gut");  // the locale file wins over the CSF in the same layer
  EXPECT_EQ(strings.get("GUI:Back"), "Back");

  LogCapture log;
  Strings fallback;
  // Without the CSF there is no language to go by. The en-US locale is used, and the missing table
  // is logged without stopping the load.
  loadApplicationStrings(fallback, fetcherOf({{"locale/en-US.json", jsonBytes({{"GUI:OK", "Okay"}})}}), {});
  EXPECT_EQ(fallback.get("GUI:OK"), "Okay");
  EXPECT_TRUE(log.contains("[GameStrings] The application string table \"ra2/general.csf\" is not among"));
}

TEST(GameStrings, VfsTablesStackByEditionAndProfile) {
  auto archive = std::make_shared<MemArchive>();
  auto add = [&](const std::string& name, std::vector<uint8_t> bytes) {
    archive->addFile(name, VirtualFile::fromBytes(std::move(bytes), name));
  };
  add("ra2.csf", csfOf({{"GUI:OK", "retail"}, {"NAME:Tank", "Tank"}}));
  add("ra2md.csf", csfOf({{"GUI:OK", "expansion"}}));
  add("mod.csf", csfOf({{"NAME:Tank", "Mod tank"}}));
  VirtualFileSystem vfs;
  vfs.addArchive(archive, "language.mix");

  Strings strings;
  // Sits in the lowest layer, so the retail tables must replace it even though it was set first.
  strings.setValue("GUI:OK", "fallback", StringLayer::ApplicationFallback);
  LogCapture log;
  std::vector<std::string> profileFiles = {"mod.csf"};
  // The base table is merged first, then the expansion table, then the profile's files, and later
  // ones win. GUI:OK therefore ends as "expansion" and NAME:Tank as "Mod tank".
  mergeGameStrings(strings, vfs, GameEdition::YurisRevenge, profileFiles);
  EXPECT_EQ(strings.get("GUI:OK"), "expansion");
  EXPECT_EQ(strings.get("NAME:Tank"), "Mod tank");
  // None of the tables above holds this label; it comes from the built-in fallbacks.
  EXPECT_EQ(strings.get("TXT_READY"), "Ready");
  EXPECT_EQ(strings.explain("NAME:Tank").winner->provenance->archive, "language.mix");
  // Two strings are merged but only NAME:Tank is new, because GUI:OK already existed in the
  // fallback layer. The expansion table adds no key at all.
  EXPECT_TRUE(
      log.contains("[GameStrings] Merged 2 retail-base strings from VFS CSF \"ra2.csf\" (1 new keys)."));
  EXPECT_TRUE(log.contains(
      "[GameStrings] Merged 1 retail-expansion strings from VFS CSF \"ra2md.csf\" (0 new keys)."));

  Strings redAlert;
  // The expansion table is still mounted, but this edition does not read it.
  mergeGameStrings(redAlert, vfs, GameEdition::RedAlert2);
  EXPECT_EQ(redAlert.get("GUI:OK"), "retail");

  VirtualFileSystem empty;
  Strings none;
  // With no table to read the call still succeeds and leaves the built-in labels usable.
  mergeGameStrings(none, empty, GameEdition::RedAlert2);
  EXPECT_EQ(none.get("GUI:Options"), "Options");
  EXPECT_TRUE(
      log.contains("[GameStrings] No readable retail CSF found in the VFS; using built-in label fallbacks."));
}

}  // namespace
}  // namespace veldrun
