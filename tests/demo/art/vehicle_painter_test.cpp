/*
 * Paints each vehicle role for each side and checks that the resulting voxel sections are well
 * formed. Every body goes through expectSoundSection; tanks must also have a turret and a barrel,
 * which go through the same check. A second test looks at the direction of the normals and at
 * whether painting twice gives equal digests.
 */
#include "demo/art/vehicle_painter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "art_checks.h"
#include "demo/art/art_files.h"
#include "demo/art/palette_layout.h"

namespace veldrun::demo {
namespace {

// A failed ASSERT returns from this helper only; the calling test carries on with its next
// statement.
void expectSoundSection(const VoxelSectionArt& s, size_t tableSize) {
  ASSERT_GT(s.sizeX, 0);
  ASSERT_LE(s.sizeX, 255);
  ASSERT_LE(s.sizeY, 255);
  ASSERT_LE(s.sizeZ, 255);
  ASSERT_FALSE(s.voxels.empty());
  std::set<std::tuple<int, int, int>> seen;
  for (const ArtVoxel& v : s.voxels) {
    EXPECT_LT(v.x, s.sizeX);
    EXPECT_LT(v.y, s.sizeY);
    EXPECT_LT(v.z, s.sizeZ);
    EXPECT_NE(v.colour, 0);
    EXPECT_LT(v.normal, tableSize);
    // insert reports false for a position already in the set, which catches two voxels sharing one
    // cell.
    EXPECT_TRUE(seen.insert({v.x, v.y, v.z}).second) << "voxel given twice";
  }
  // Bounds use one unit per voxel: a section 40 voxels long must span exactly 40 along x.
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(s.maxBounds[axis] - s.minBounds[axis], (axis == 0 ? s.sizeX : axis == 1 ? s.sizeY : s.sizeZ));
}

TEST(DemoVehicleArt, ModelsHaveValidVoxelsHouseColoursAndTurretsWhereTanksNeedThem) {
  const NormalTable table = gameVoxelNormals();
  for (Side side : kAllSides) {
    for (VehicleRole role : kAllVehicleRoles) {
      SCOPED_TRACE(std::string(vehicleImageName(role, side)));
      const VehicleArt art = paintVehicle(role, side, table);
      expectSoundSection(art.body, table.size());
      const bool tank = role == VehicleRole::LightTank || role == VehicleRole::HeavyTank;
      // Checked in both directions: other roles must have no turret, and tanks must have one
      // before it is dereferenced below.
      ASSERT_EQ(art.turret.has_value(), tank);
      ASSERT_EQ(art.barrel.has_value(), tank);
      bool house = false;
      // For tanks the house colour may come from the turret alone, so the flag is carried on into
      // that loop.
      for (const ArtVoxel& v : art.body.voxels) house = house || ramps::kHouse.holds(v.colour);
      if (tank) {
        expectSoundSection(*art.turret, table.size());
        expectSoundSection(*art.barrel, table.size());
        for (const ArtVoxel& v : art.turret->voxels) house = house || ramps::kHouse.holds(v.colour);
        // Axis 2 is height. The turret may sink at most one unit into the hull: with a hull top of
        // 12 it must start at 11 or higher.
        EXPECT_GE(art.turret->minBounds[2], art.body.maxBounds[2] - 1) << "turret sits on the hull";
      }
      EXPECT_TRUE(house);
    }
  }
}

TEST(DemoVehicleArt, NormalsPointOutOfTheModel) {
  const NormalTable table = gameVoxelNormals();
  const VehicleArt art = paintVehicle(VehicleRole::HeavyTank, Side::Allied, table);
  // The topmost voxel of the middle column faces up, the frontmost voxel of the middle row faces forward.
  const ArtVoxel* top = nullptr;
  const ArtVoxel* front = nullptr;
  for (const ArtVoxel& v : art.body.voxels) {
    // Keeps the highest voxel seen so far, so the order of the voxels does not matter.
    if (v.x == art.body.sizeX / 2 && v.y == art.body.sizeY / 2 && (top == nullptr || v.z > top->z)) top = &v;
    if (v.y == art.body.sizeY / 2 && v.z == 4 && (front == nullptr || v.x > front->x)) front = &v;
  }
  ASSERT_NE(top, nullptr);
  ASSERT_NE(front, nullptr);
  // For a unit normal, a component above 0.5 means less than 60 degrees away from that axis.
  EXPECT_GT(table[top->normal][2], 0.5f);
  EXPECT_GT(table[front->normal][0], 0.5f);
  // Only the direction counts, not the length of the vector.
  EXPECT_EQ(nearestNormal(table, 0, 0, 5), nearestNormal(table, 0, 0, 1));
  const VehicleArt again = paintVehicle(VehicleRole::HeavyTank, Side::Allied, table);
  EXPECT_EQ(testing::sectionDigest(art.body), testing::sectionDigest(again.body));
  EXPECT_EQ(testing::sectionDigest(*art.barrel), testing::sectionDigest(*again.barrel));
}

}  // namespace
}  // namespace veldrun::demo
