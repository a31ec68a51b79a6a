/*
 * Builds each vehicle from boxes and cylinders in voxel canvases and turns the canvases into
 * sections. paintVehicle picks the side's colours once and hands them to the builder for the role;
 * tanks get a body, a turret and a barrel, the trucks a body alone. Later fills overwrite earlier
 * ones, so the order of calls decides which colour shows where parts overlap. The minBounds passed
 * to toSection place the parts in one model space whose origin lies under the middle of the body.
 */
#include "demo/art/vehicle_painter.h"

#include <cstdlib>

#include "demo/art/palette_layout.h"

namespace veldrun::demo {
namespace {

struct Paint {
  uint8_t hull, hullDark, house, track, trackLight, metal, glass, ore;
};

// Only the two hull colours depend on the side. The values follow the order of Paint's fields, so
// both lists must change together.
Paint paintFor(Side side) {
  const Ramp hull = side == Side::Allied ? ramps::kSteel : ramps::kRust;
  return {hull.shade(5),         hull.shade(8),         ramps::kHouse.shade(3), ramps::kGrey.shade(12),
          ramps::kGrey.shade(9), ramps::kGrey.shade(6), ramps::kGlass.shade(2), ramps::kOre.shade(3)};
}

// Tracks along both sides with alternating tread links.
void tracks(VoxelCanvas& v, const Paint& p, int length, int width, int height, int trackWidth) {
  for (int side : {0, width - trackWidth}) {
    v.fill(1, side, 0, length - 1, side + trackWidth, height, p.track, [&](int x, int, int z) {
      // Rounded ends.
      return !((x == 1 || x == length - 2) && (z == 0 || z == height - 1));
    });
    // Links are one cell long with two cells between them, painted over the track's top layer.
    for (int x = 2; x < length - 2; x += 3)
      v.fill(x, side, height - 1, x + 1, side + trackWidth, height, p.trackLight);
  }
}

// A hull with a sloped glacis at the front (high x).
void hull(VoxelCanvas& v, const Paint& p, int x0, int x1, int y0, int y1, int z0, int z1, int slope) {
  v.fill(x0, y0, z0, x1, y1, z1, p.hull, [&](int x, int, int z) {
    // The front loses height in steps: for the light tank (z 3 to 8, x1 29, slope 7) x 22 keeps
    // all five layers and x 25 keeps 4 * 5 / 7 = 2. The max keeps a slope of 0 from dividing by
    // zero.
    return x < x1 - slope || z - z0 < (x1 - x) * (z1 - z0) / std::max(1, slope);
  });
  v.fill(x0, y0, z1 - 1, x1 - slope, y0 + 1, z1, p.hullDark);
  v.fill(x0, y1 - 1, z1 - 1, x1 - slope, y1, z1, p.hullDark);
}

VoxelSectionArt turretSection(const Paint& p, Side side, int size, int height, int bodyTop,
                              NormalTable normals) {
  VoxelCanvas v(size, size, height);
  const int c2 = size;  // centre in doubled units
  const bool rounded = side == Side::Allied;
  v.fill(0, 0, 0, size, size, height, p.hull, [&](int x, int y, int z) {
    // Doubling keeps the centre of an even-sized grid, which lies between two cells, in whole
    // numbers: for size 12 dx takes the odd values from -11 to 11.
    const int dx = 2 * x + 1 - c2, dy = 2 * y + 1 - c2;
    // The top layer is one cell smaller in radius, which bevels the roof.
    const int r = size - (z == height - 1 ? 2 : 0);
    // Allied turrets are round, the others octagonal: with r 12 the sum may reach 16, so the
    // corner cell at 11 + 11 is cut off.
    return rounded ? dx * dx + dy * dy <= r * r : std::abs(dx) + std::abs(dy) <= r + r / 3;
  });
  v.fill(size / 2 - 2, size / 2 - 1, height - 1, size / 2 + 1, size / 2 + 2, height, p.house);
  v.fill(1, size / 2 - 1, height - 2, 3, size / 2 + 1, height, p.hullDark);
  return v.toSection("Turret", {-size / 2, -size / 2, bodyTop}, normals);
}

VoxelSectionArt barrelSection(const Paint& p, int length, int thickness2, int z, int twin,
                              NormalTable normals) {
  const int width = twin ? 8 : 4;
  VoxelCanvas v(length, width, 4);
  for (int t = 0; t < (twin ? 2 : 1); ++t) {
    // Doubled units again: 5 and 11 lie evenly about 8, the middle of the eight-cell width, and 4
    // is the middle of four cells.
    const int centre2 = twin ? (t == 0 ? 5 : 11) : 4;
    v.cylinder(0, centre2, 4, thickness2, 0, length, p.metal);
    // Repaints the last three cells as the muzzle. For a single barrel with thickness2 3 the tube
    // covers 2 × 2 cells, while the muzzle's limit of 16 admits twelve.
    v.cylinder(0, centre2, 4, thickness2 + 1, length - 3, length, p.hullDark);
  }
  // The barrel starts two cells ahead of the origin, so its rear end lies inside the turret, which
  // reaches 6 or 8 cells forward.
  return v.toSection("Barrel", {2, -width / 2, z}, normals);
}

VehicleArt tank(const Paint& p, Side side, bool heavy, NormalTable normals) {
  const int length = heavy ? 36 : 30, width = heavy ? 22 : 18, height = heavy ? 10 : 8;
  VoxelCanvas v(length, width, height);
  tracks(v, p, length, width, heavy ? 6 : 5, heavy ? 5 : 4);
  // Drawn after the tracks because it overlaps their inner cells from z 3 upwards.
  hull(v, p, 2, length - 1, 3, width - 3, 3, height, heavy ? 6 : 7);
  v.fill(4, width / 2 - 3, height - 1, 8, width / 2 + 3, height, p.house);
  VehicleArt art;
  art.body = v.toSection("Body", {-length / 2, -width / 2, 0}, normals);
  const int turretSize = heavy ? 16 : 12, turretHeight = heavy ? 6 : 5;
  art.turret = turretSection(p, side, turretSize, turretHeight, height, normals);
  // The barrel canvas is four cells high, so this puts its axis at the turret's mid-height,
  // rounded down, plus one: z 14 for a heavy turret spanning 10 to 16.
  art.barrel = barrelSection(p, heavy ? 18 : 16, heavy ? 3 : 2, height + turretHeight / 2 - 1,
                             heavy && side == Side::Soviet, normals);
  return art;
}

// Tracks, a flat deck up to `deck` and a cab with a windscreen at the front.
void truckChassis(VoxelCanvas& v, const Paint& p, int deck, int cabLength, int cabTop) {
  const int length = v.sizeX(), width = v.sizeY();
  tracks(v, p, length, width, 6, 5);
  v.fill(2, 3, 3, length - 2, width - 3, deck, p.hull);
  v.fill(length - cabLength - 2, 4, deck, length - 2, width - 4, cabTop, p.hull);
  // Recolours the cab's foremost layer, so it must follow the cab fill.
  v.fill(length - 3, 6, deck + 2, length - 2, width - 6, cabTop - 1, p.glass);
}

VehicleArt harvester(const Paint& p, Side side, NormalTable normals) {
  const int length = 40, width = 22, height = 18;
  VoxelCanvas v(length, width, height);
  // The cab at the front, the ore bin behind it.
  truckChassis(v, p, 8, 10, 16);
  v.fill(length - 12, 4, 16, length - 2, width - 4, 17, p.house);
  // Keeps just the four side walls, leaving the bin hollow for the ore.
  v.fill(3, 3, 8, length - 13, width - 3, 15, p.hullDark,
         [&](int x, int y, int) { return x == 3 || x == length - 14 || y == 3 || y == width - 4; });
  // The ore stops one or two cells below the rim at z 15, so the walls stand out above it.
  v.fill(4, 4, 8, length - 14, width - 4, side == Side::Allied ? 13 : 14, p.ore);
  v.fill(3, 3, 12, length - 13, 4, 13, p.house);
  v.fill(3, width - 4, 12, length - 13, width - 3, 13, p.house);
  VehicleArt art;
  art.body = v.toSection("Body", {-length / 2, -width / 2, 0}, normals);
  return art;
}

VehicleArt mcv(const Paint& p, Side side, NormalTable normals) {
  const int length = 46, width = 24, height = 22;
  VoxelCanvas v(length, width, height);
  truckChassis(v, p, 10, 8, 17);
  // The folded base: a boxy module with a crane arm on top.
  v.fill(4, 4, 10, length - 12, width - 4, 18, side == Side::Allied ? ramps::kConcrete.shade(4) : p.hullDark);
  v.fill(4, 4, 15, length - 12, width - 4, 16, p.house);
  v.fill(8, width / 2 - 1, 18, 10, width / 2 + 1, height, p.metal);
  // The beam sits in the canvas's top layer and reaches from the post to above the cab, with open
  // cells between it and the module.
  v.fill(8, width / 2 - 1, height - 1, length - 8, width / 2 + 1, height, p.house);
  VehicleArt art;
  art.body = v.toSection("Body", {-length / 2, -width / 2, 0}, normals);
  return art;
}

}  // namespace

std::string_view vehicleImageName(VehicleRole role, Side side) {
  const bool allied = side == Side::Allied;
  switch (role) {
    case VehicleRole::LightTank:
      return allied ? "MTNK" : "LTNK";
    case VehicleRole::HeavyTank:
      return allied ? "HTNKA" : "HTNK";
    case VehicleRole::Harvester:
      return allied ? "CMIN" : "HARV";
    case VehicleRole::Mcv:
      return allied ? "AMCV" : "SMCV";
  }
  return "";
}

VehicleArt paintVehicle(VehicleRole role, Side side, NormalTable normals) {
  const Paint p = paintFor(side);
  switch (role) {
    case VehicleRole::LightTank:
      return tank(p, side, false, normals);
    case VehicleRole::HeavyTank:
      return tank(p, side, true, normals);
    case VehicleRole::Harvester:
      return harvester(p, side, normals);
    case VehicleRole::Mcv:
      return mcv(p, side, normals);
  }
  return {};
}

}  // namespace veldrun::demo
