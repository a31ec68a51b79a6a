// The art registry of a match: image sections, map-selected images laid
// over the object's own art, animations, projectiles and defaulted art.
#include <gtest/gtest.h>

#include "common/log.h"
#include "support/rules/minimal_content.h"

namespace veldrun::rules {
namespace {

TEST(Art, ObjectsTakeTheirImageSection) {
  testing::MinimalMatch match("[HTNK]\nImage=MTNK\n");
  Art& art = match.art();
  EXPECT_EQ(art.getObject("GACNST", ObjectType::Building).foundation.width, 4);
  EXPECT_EQ(art.getObject("GAWEAP", ObjectType::Building).foundation.height, 3);
  // HTNK's map section names MTNK's image: HTNK's own art with MTNK's laid over it.
  const ObjectArt& tank = art.getObject("HTNK", ObjectType::Vehicle);
  EXPECT_EQ(tank.ini.getString("Voxel"), "yes");
  EXPECT_NE(art.getAnimation("EXPLOSML"), nullptr);
  EXPECT_NE(art.getAnimation("FLYERHELPER"), nullptr);  // its art comes from artbw.ini
  EXPECT_EQ(art.getAnimation("BBBLELRG"), nullptr);     // listed, but without art
  EXPECT_EQ(art.getIni().getSection("GAWEAP")->getString("UnderDoorAnimDamaged"), "GAWEAP_1D");  // artbw.ini
}

TEST(Art, MissingArtGetsAnEmptyRecord) {
  testing::MinimalMatch match;
  Art& art = match.art();
  EXPECT_EQ(art.findObject("NOART", ObjectType::Vehicle), nullptr);
  LogCapture log;
  const ObjectArt& missing = art.getObject("NOART", ObjectType::Vehicle);
  EXPECT_TRUE(missing.ini.entries().empty());
  EXPECT_TRUE(log.contains("Missing art for object \"NOART\""));
  EXPECT_EQ(&missing, &art.getObject("noart", ObjectType::Vehicle));
  EXPECT_EQ(art.registerDefaultedArt("GAGATE_A", ObjectType::Building).ini.getString("Theater"), "yes");
  try {
    art.getObject("", ObjectType::Infantry);
    FAIL();
  } catch (const RulesError& e) {
    EXPECT_STREQ(e.what(), "Must specify an art name for type \"Infantry\"");
  }
}

TEST(Art, ProjectilesUseTheirImage) {
  testing::MinimalMatch match;
  EXPECT_EQ(match.art().getProjectile("Cannon").ini.getString("Rotates"), "yes");  // image 120MM
  LogCapture log;
  EXPECT_TRUE(match.art().getProjectile("Invisible").ini.entries().empty());
  EXPECT_TRUE(log.contains("Image none (Projectile: Invisible) has no section in art.ini"));
}

}  // namespace
}  // namespace veldrun::rules
