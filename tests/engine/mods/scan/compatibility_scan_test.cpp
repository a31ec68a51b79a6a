/*
 * Runs the compatibility scan over a small mod folder and checks how its INI keys are counted and
 * grouped into features. The caller supplies the game and content keys, and the scan sorts the
 * rest into Ares keys and unclassified ones.
 */
#include "engine/mods/scan/compatibility_scan.h"

#include <gtest/gtest.h>

#include "support/file_fixtures.h"
#include "support/test_paths.h"

namespace veldrun::mods {
namespace {

TEST(CompatibilityScan, ClassifiesEveryKeyOfTheModsLooseFiles) {
  testing::TempDir mod;
  testing::writeFile(mod / "rulesmd.ini",
                     "[VehicleTypes]\n1=MTNK\n[MTNK]\nStrength=300\nSelfHealing.Rate=2\nSelfHealing.Amount=3\n"
                     "PoweredBy=GAPOWR\nWeaponTurretIndex12=1\nFancyNewKey=1\n[GAPILE]\nSW.Range=4\n");
  testing::writeFile(mod / "ART.INI", "[MTNK]\nVoxel=yes\nMOKey=1\n");
  testing::writeFile(mod / "ai.ini", "");
  KeyClassification keys;
  keys.gameKeys.insert("Strength");
  keys.gameKeys.insert("Voxel");
  // Inserted in lower case but written MOKey in the file, so the match must ignore case.
  keys.contentKeys.insert("mokey");
  CompatibilityScan scan = scanModCompatibility(mod.path(), "mod", keys);
  EXPECT_EQ(scan.sources, (std::vector<std::string>{"rulesmd.ini", "art.ini"}));
  EXPECT_EQ(scan.missingSources.size(), 9u);  // ai.ini holds no key: neither a source nor missing
  std::vector<std::string> features;
  for (const FeatureUse& use : scan.features) features.push_back(std::string(use.feature->id) + ":" + std::to_string(use.occurrences));
  EXPECT_EQ(features, (std::vector<std::string>{"ifv:2", "unit:2", "superweapons:1"}));
  // The five are the feature counts added up, 2 + 2 + 1. With 2 game, 1 content and 1 unclassified
  // key they make up the nine keys in the two files.
  EXPECT_EQ(scan.aresKeys, 5u);
  EXPECT_EQ(scan.gameKeys, 2u);
  EXPECT_EQ(scan.contentKeys, 1u);
  EXPECT_EQ(scan.unclassifiedKeys, 1u);  // FancyNewKey; the list's "1" is an index, no key
  EXPECT_FALSE(scan.features[2].feature->support.parserImplemented);

  // A folder that does not exist gives an empty result, not a list of missing sources.
  CompatibilityScan none = scanModCompatibility(mod / "missing", "gone", keys);
  EXPECT_TRUE(none.sources.empty());
  EXPECT_TRUE(none.missingSources.empty());
}

}  // namespace
}  // namespace veldrun::mods
