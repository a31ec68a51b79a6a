// Rules content read through the engine hub's virtual file system: the
// content hash follows the effective files, not the archive layout, and
// explanations follow "#include" chains down to the line.
#include <gtest/gtest.h>

#include "engine/data/vfs/engine.h"
#include "engine/data/vfs/mem_archive.h"
#include "engine/rules/content/content_hash.h"
#include "engine/rules/content/engine_content_source.h"
#include "engine/rules/content/rules_explain.h"
#include "support/rules/minimal_content.h"

namespace veldrun::rules {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Copies the bytes into the archive's files, so the list passed in need not outlive the call.
std::shared_ptr<MemArchive> archiveOf(const Files& files) {
  auto archive = std::make_shared<MemArchive>();
  for (const auto& [name, bytes] : files) {
    archive->addFile(VirtualFile::fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), name));
  }
  return archive;
}

// An engine over named archives, mounted in the given order.
struct MountedContent {
  // The source is built on the engine, so the engine is declared first and destroyed last.
  Engine engine;
  std::unique_ptr<EngineContentSource> source;

  MountedContent(const std::vector<std::pair<std::string, Files>>& archives, ResourceLayer layer) {
    // The file system has to be set up before archives can be added to it. All archives given here
    // share one layer; tests add further layers afterwards.
    engine.initVfs(gameProfile("yr"));
    for (const auto& [name, files] : archives) {
      engine.vfs().addArchive(archiveOf(files), name, ArchiveDescriptorFields::ofLayer(layer));
    }
    source = std::make_unique<EngineContentSource>(engine);
  }
  // Reads the game modes anew on each call, so archives mounted after construction count as well.
  uint32_t hash() { return computeModHash(*source, readGameModes(*source)); }
};

TEST(EngineContent, HashFollowsTheEffectiveFilesNotTheArchiveOrder) {
  Files content = testing::minimalContentFiles();
  // Splits the content over two archives, so no single one holds all the files the hash is made
  // from.
  Files firstHalf(content.begin(), content.begin() + 6);
  Files secondHalf(content.begin() + 6, content.end());
  Files unrelated{{"readme.txt", "hello"}, {"cameo.shp", "xyz"}};

  MountedContent forward({{"a.mix", firstHalf}, {"b.mix", secondHalf}, {"c.mix", unrelated}},
                         ResourceLayer::BaseGame);
  // Differs from the first engine in both mount order and layer, yet every file has just one copy,
  // so the effective content is the same.
  MountedContent backward({{"c.mix", unrelated}, {"b.mix", secondHalf}, {"a.mix", firstHalf}},
                          ResourceLayer::Expansion);
  uint32_t hash = forward.hash();
  EXPECT_EQ(backward.hash(), hash);

  auto memory = testing::minimalContentSource();
  // The plain in-memory source has no archives and no unrelated files, so the equal hash shows
  // that neither plays a part.
  EXPECT_EQ(computeModHash(*memory, readGameModes(*memory)), hash);

  // A higher layer replacing one override file with a changed copy changes it.
  Files changed{{"rulesbw.ini", testing::embeddedText("rulesbw.ini") + "[E1]\nCost=5\n"}};
  MountedContent patched({{"a.mix", firstHalf}, {"b.mix", secondHalf}}, ResourceLayer::BaseGame);
  // Both mounted copies of rulesbw.ini stay in place; the higher layer decides which one is read.
  patched.engine.vfs().addArchive(archiveOf(changed), "patch.mix",
                                  ArchiveDescriptorFields::ofLayer(ResourceLayer::ModPatch));
  EXPECT_NE(patched.hash(), hash);
}

TEST(EngineContent, MatchPreparationReloadsWhenTheContentChanges) {
  MountedContent mounted({{"content.mix", testing::minimalContentFiles()}}, ResourceLayer::BaseGame);
  RulesContent content;
  // Loads the content from the engine, which gives the hash and the base cost of 3000 to compare
  // with later.
  prepareMatchContent(mounted.engine, content);
  uint32_t first = content.getModHash();
  MatchContent match = content.prepareMatch(*mounted.source, {});
  EXPECT_EQ(match.rules->getBuilding("GACNST").cost, 3000);

  // The replacement must carry the full original text, because it stands in for the whole file;
  // the added section then lowers the cost to 2500.
  Files patch{{"rulesbw.ini", testing::embeddedText("rulesbw.ini") + "[GACNST]\nCost=2500\n"}};
  mounted.engine.vfs().addArchive(archiveOf(patch), "patch.mix",
                                  ArchiveDescriptorFields::ofLayer(ResourceLayer::ModPatch));
  // The second call finds the content changed and loads it again, so the next match sees the new
  // cost.
  prepareMatchContent(mounted.engine, content);
  EXPECT_NE(content.getModHash(), first);
  EXPECT_EQ(content.prepareMatch(*mounted.source, {}).rules->getBuilding("GACNST").cost, 2500);
}

TEST(EngineContent, ExplainFollowsIncludesToTheLine) {
  Files content = testing::minimalContentFiles();
  for (auto& [name, bytes] : content) {
    // The include goes in front of the file's own text, yet the included value still wins over the
    // one in the file that includes it.
    if (name == "rulesmd.ini") bytes = "[#include]\n1=extra.ini\n" + bytes;
  }
  content.emplace_back("extra.ini", "; tweaks\n[MTNK]\nSpeed=9\n");
  MountedContent mounted({{"content.mix", content}}, ResourceLayer::BaseGame);

  CombinedIni rules = prepareRulesIni(*mounted.source);
  EXPECT_EQ(rules.ini.getSection("MTNK")->getString("Speed"), "9");
  // Section and key are given in lower case on purpose: the lookup ignores case.
  KeyExplanation explanation = explainKey(*mounted.source, rules, "mtnk", "speed");
  ASSERT_TRUE(explanation.winner);
  EXPECT_EQ(explanation.winner->file, "extra.ini");
  EXPECT_EQ(explanation.winner->line, 3);
  EXPECT_EQ(explanation.winner->includeChain, (std::vector<std::string>{"rulesmd.ini", "extra.ini"}));
  ASSERT_EQ(explanation.shadowed.size(), 1u);
  EXPECT_EQ(explanation.shadowed[0].file, "rulesmd.ini");
  EXPECT_EQ(explanation.shadowed[0].value, "6");
  EXPECT_GT(explanation.shadowed[0].line, 3);
}

TEST(EngineContent, ExplainReportsRemovedAssignments) {
  auto source = testing::minimalContentSource();
  // Setting a file replaces it whole, so the original text is put in front of the added section.
  source->setFile("rulesmd.ini", std::string(testing::kMinimalRulesIni) + "\n[E2]\nBounty.EliteValue=30\n");
  source->setFile("rulesbw.ini", testing::embeddedText("rulesbw.ini") + "\n[E2]\nBounty.Value=5\n");
  CombinedIni rules = prepareRulesIni(*source);
  KeyExplanation explanation = explainKey(*source, rules, "E2", "Bounty.EliteValue");
  // The later file's Bounty.Value for E2 drops the earlier Bounty.EliteValue. No value is left to
  // win, but the explanation still keeps the dropped 30 and names the file that removed it.
  EXPECT_FALSE(explanation.winner);
  EXPECT_FALSE(explanation.effectiveValue);
  ASSERT_EQ(explanation.removed.size(), 1u);
  EXPECT_EQ(explanation.removed[0].removedBy, "rulesbw.ini");
  EXPECT_EQ(explanation.toJson()["removed"][0]["value"], "30");
}

}  // namespace
}  // namespace veldrun::rules
