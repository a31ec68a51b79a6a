#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/mix/local_mix_database.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_hash.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

struct CorpusMix {
  const char* file;
  size_t entries;
  size_t namedInDatabase;  // names the local mix database lists
};

TEST(MixCorpus, RealArchivesListConsistentlyAndNameTheirEntries) {
  VELDRUN_REQUIRE_CORPUS(corpus);
  const CorpusMix cases[] = {
      {"expandspawn02.mix", 3, 3},
      {"expandspawn09.mix", 13, 12},  // its list leaves itself out
      {"expandspawn09-empty.mix", 1, 0},
  };
  for (const CorpusMix& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::path path = corpus / c.file;
    MixFile mix(VirtualFile::fromMappedFile(path.string()).stream());
    EXPECT_EQ(mix.layout(), MixLayout::Plain);
    ASSERT_EQ(mix.entries().size(), c.entries);
    // Header plus body is the whole file; every member lies inside the body.
    EXPECT_EQ(mix.dataStart() + mix.bodySize(), std::filesystem::file_size(path));
    for (const MixEntry& entry : mix.entries()) {
      EXPECT_LE(uint64_t{entry.offset} + entry.length, mix.bodySize()) << std::hex << entry.hash;
      EXPECT_EQ(mix.openFileByHash(entry.hash, "member").getSize(), entry.length);
    }
    std::optional<std::vector<std::string>> names = readLocalMixDatabase(mix);
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->size(), c.namedInDatabase);
    for (const std::string& name : *names) {
      EXPECT_TRUE(mix.containsFile(name)) << name;
    }
    // Every member but the database itself is named by the database.
    if (c.namedInDatabase > 0) {
      for (const MixEntry& entry : mix.entries()) {
        if (entry.hash == hashFilename(kLocalMixDatabaseName)) continue;
        bool named = std::any_of(names->begin(), names->end(),
                                 [&](const std::string& name) { return hashFilename(name) == entry.hash; });
        EXPECT_TRUE(named) << std::hex << entry.hash;
      }
    }
  }
}

}  // namespace
}  // namespace veldrun
