// Effective INI files with "#include" chains, over an in-memory VFS.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/data/formats/ini/ini_source_loader.h"
#include "engine/data/vfs/mem_archive.h"

namespace veldrun {
namespace {

using ini::EffectiveIni;
using ini::IniIncludeDiagnostic;
using ini::IniIncludeProblem;
using ini::IniSourceNode;
using ini::IniValueExplanation;
using ini::kMaxIniIncludeDepth;

// Each test fills one in-memory archive with add(), puts it into the VFS with mount() and then
// reads through loader_. gtest builds a new fixture for each test, so no archive or cached result
// carries over.
class IniIncludes : public ::testing::Test {
 protected:
  void add(const std::string& name, const std::string& text) {
    archive_->addFile(name, VirtualFile::fromBytes(text, name));
  }
  // The archive name given here is what explain() later reports as the source of a value, and the
  // ModPatch layer is the one the cache test outranks.
  void mount() {
    vfs_.addArchive(archive_, "includes.mix", ArchiveDescriptorFields::ofLayer(ResourceLayer::ModPatch));
  }
  // Keeps the order in which the problems were recorded, so one comparison checks both their kinds
  // and their sequence.
  std::vector<std::string> codes(const EffectiveIni& ini) const {
    std::vector<std::string> out;
    for (const IniIncludeDiagnostic& d : ini.graph.diagnostics)
      out.emplace_back(ini::iniIncludeProblemCode(d.problem));
    return out;
  }

  std::shared_ptr<MemArchive> archive_ = std::make_shared<MemArchive>();
  VirtualFileSystem vfs_;
  // Must stay below vfs_: members are initialised in declaration order, and the loader is built
  // from the VFS.
  ini::IniSourceLoader loader_{vfs_};
};

// Strength goes 100, 200, 300 as rules.ini, a.ini and b.ini are merged in turn. Cost goes from 5
// to 7 through c.ini, which is reached only by way of b.ini.
TEST_F(IniIncludes, IncludedFilesOverrideTheirParentInOrder) {
  add("rules.ini", "[#include]\n1=a.ini\n2=b.ini\n[Unit]\nStrength=100\nCost=5\n[List]\n0=X\n");
  add("a.ini", "[Unit]\nStrength=200\n[List]\n0=Y\n");
  // The include section is also recognised with another capitalisation and with a "List[]" key
  // instead of a number. The lower-case "strength" still overrides "Strength".
  add("b.ini", "[#Include]\nList[]=c.ini\n[Unit]\nstrength=300\n");
  add("c.ini", "[Unit]\nCost=7\n");
  mount();
  // The lookup ignores case, while rootName and the first graph node keep the spelling of the
  // request.
  std::shared_ptr<const EffectiveIni> ini = loader_.load("RULES.INI");
  ASSERT_NE(ini, nullptr);
  EXPECT_EQ(ini->rootName, "RULES.INI");
  const IniSection& unit = *ini->ini.getSection("Unit");
  EXPECT_EQ(unit.getNumber("Strength"), 300);
  EXPECT_EQ(unit.getNumber("Cost"), 7);
  // Both files use key 0, yet X is not replaced: Y moves to the next number, 1.
  EXPECT_EQ(ini->ini.getSection("List")->getString("1"), "Y");  // numbered lists append
  EXPECT_EQ(ini->ini.getSection("#include"), nullptr);
  std::vector<std::string> order;
  for (const IniSourceNode& node : ini->graph.nodes) order.push_back(node.file);
  // Depth first, with a file ahead of the files it includes: b.ini comes before its own c.ini.
  EXPECT_EQ(order, (std::vector<std::string>{"RULES.INI", "a.ini", "b.ini", "c.ini"}));
  EXPECT_TRUE(ini->graph.diagnostics.empty());

  IniValueExplanation strength = ini->explain("unit", "STRENGTH");
  ASSERT_TRUE(strength.winner.has_value());
  EXPECT_EQ(strength.winner->file, "b.ini");
  EXPECT_EQ(std::get<std::string>(strength.winner->value), "300");
  // The chain holds only the files that lead to the winner, so the sibling a.ini is not in it.
  EXPECT_EQ(strength.winner->chain, (std::vector<std::string>{"RULES.INI", "b.ini"}));
  EXPECT_EQ(strength.winner->resolution.winner->archive, "includes.mix");
  ASSERT_EQ(strength.shadowed.size(), 2u);
  // Shadowed values run from the latest merged to the earliest: 200 from a.ini, then 100 from the
  // root.
  EXPECT_EQ(strength.shadowed[0].file, "a.ini");
  EXPECT_EQ(strength.shadowed[1].file, "RULES.INI");
  EXPECT_EQ(ini->explain("Unit", "Cost").winner->chain,
            (std::vector<std::string>{"RULES.INI", "b.ini", "c.ini"}));
  EXPECT_FALSE(ini->explain("Unit", "Missing").winner.has_value());
}

// A bad include is skipped and reported, and the rest still loads. B.ini is walked before the
// second entry of A.ini is looked at, so the cycle found inside B.ini comes ahead of the
// duplicate.
TEST_F(IniIncludes, CycleDuplicateMissingAndUnsafeIncludesAreDiagnosed) {
  add("A.ini", "[#include]\n1=B.ini\n2=B.ini\n3=missing.ini\n4=../outside.ini\n5=/abs.ini\n[S]\nk=a\n");
  add("B.ini", "[#include]\n1=a.ini\n[S]\nk=b\n");
  mount();
  std::shared_ptr<const EffectiveIni> ini = loader_.load("A.ini");
  ASSERT_NE(ini, nullptr);
  EXPECT_EQ(ini->ini.getSection("S")->getString("k"), "b");
  EXPECT_EQ(codes(*ini),
            (std::vector<std::string>{"ARES_INCLUDE_CYCLE", "ARES_INCLUDE_DUPLICATE", "ARES_INCLUDE_MISSING",
                                      "ARES_INCLUDE_UNSAFE", "ARES_INCLUDE_UNSAFE"}));
  const auto& d = ini->graph.diagnostics;
  // The last name is spelled as B.ini wrote it. "a.ini" counts as A.ini because the cycle check
  // ignores case.
  EXPECT_EQ(d[0].message, "Ares INI include cycle: A.ini -> B.ini -> a.ini");
  EXPECT_EQ(d[0].includingFile, "B.ini");
  // The chain stops at the including file; the repeated name appears only in the message.
  EXPECT_EQ(d[0].chain, (std::vector<std::string>{"A.ini", "B.ini"}));
  EXPECT_EQ(d[1].message, "Ares INI include \"B.ini\" was already loaded");
  EXPECT_EQ(d[2].message, "Ares INI include \"missing.ini\" was not found");
  // A missing include carries its failed VFS lookup along, so a caller can inspect it.
  ASSERT_TRUE(d[2].resolution.has_value());
  EXPECT_FALSE(d[2].resolution->found);
  EXPECT_EQ(d[3].message, "Unsafe Ares include path \"../outside.ini\"");
  EXPECT_EQ(d[3].includingFile, "A.ini");
}

TEST_F(IniIncludes, DeepChainsStopAtTheLimit) {
  // The bound is inclusive, so this creates kMaxIniIncludeDepth + 6 files, each including the
  // next, enough to run past the limit.
  for (size_t i = 0; i <= kMaxIniIncludeDepth + 5; ++i) {
    add(fmt::format("f{}.ini", i), fmt::format("[#include]\n1=f{}.ini\n[Depth]\nValue={}\n", i + 1, i));
  }
  mount();
  std::shared_ptr<const EffectiveIni> ini = loader_.load("f0.ini");
  ASSERT_NE(ini, nullptr);
  // The root counts as depth 0, so f0 up to f(kMaxIniIncludeDepth) load, one more node than the
  // limit.
  EXPECT_EQ(ini->graph.nodes.size(), kMaxIniIncludeDepth + 1);
  // The walk ends at the first include that is too deep. The last file's include, which does not
  // exist, is never reached and adds no missing-file code.
  EXPECT_EQ(codes(*ini), std::vector<std::string>{"ARES_INCLUDE_TOO_DEEP"});
  EXPECT_EQ(ini->ini.getSection("Depth")->getNumber("Value"), static_cast<double>(kMaxIniIncludeDepth));
}

TEST_F(IniIncludes, MissingRootsAndTheCache) {
  add("rules.ini", "[S]\nk=1\n");
  mount();
  EXPECT_EQ(loader_.load("absent.ini"), nullptr);
  // A root path that climbs out with ".." gives null even though rules.ini itself is mounted.
  EXPECT_EQ(loader_.load("../rules.ini"), nullptr);
  std::shared_ptr<const EffectiveIni> first = loader_.load("rules.ini");
  // Comparing shared pointers compares identity: the same object must come back, for a name in
  // other letter case too.
  EXPECT_EQ(loader_.load("RULES.ini"), first);
  auto patch = std::make_shared<MemArchive>();
  patch->addFile("rules.ini", VirtualFile::fromBytes(std::string("[S]\nk=2\n"), "rules.ini"));
  // Adding an archive has to make the cached result stale. The LooseOverride layer outranks
  // ModPatch, so the next load reads k=2.
  vfs_.addArchive(patch, "patch", ArchiveDescriptorFields::ofLayer(ResourceLayer::LooseOverride));
  std::shared_ptr<const EffectiveIni> second = loader_.load("rules.ini");
  EXPECT_NE(second, first);
  EXPECT_EQ(second->ini.getSection("S")->getNumber("k"), 2);
}

TEST(EngineIni, GetIniResolvesIncludesThroughTheHook) {
  Engine engine;
  engine.initVfs(gameProfile("yr"));
  auto archive = std::make_shared<MemArchive>();
  archive->addFile("rulesmd.ini",
                   VirtualFile::fromBytes(std::string("[#include]\n1=extra.ini\n[S]\nk=1\n"), "rulesmd.ini"));
  archive->addFile("extra.ini", VirtualFile::fromBytes(std::string("[S]\nk=2\n"), "extra.ini"));
  engine.vfs().addArchive(archive, "ra2md.mix");
  engine.setIniSourceLoader(makeEngineIniSourceLoader());
  // The root file says 1 and only extra.ini says 2, so a 2 proves that the include was followed.
  EXPECT_EQ(engine.getIni("rulesmd.ini").getSection("S")->getNumber("k"), 2);
  engine.initVfs(gameProfile("yr"));  // a new VFS gets its own loader
  // The archive went away with the old VFS. A result kept from before would still contain [S].
  EXPECT_EQ(engine.getIni("rulesmd.ini").getSection("S"), nullptr);
}

}  // namespace
}  // namespace veldrun
