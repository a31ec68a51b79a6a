// The demo's voxel vehicles: hull, turret and barrel sections per vehicle,
// coloured with the unit palette (house colours 16..31 where the owner shows).
#pragma once

#include <optional>
#include <string_view>

#include "demo/art/building_designs.h"
#include "demo/art/voxel_model.h"

namespace veldrun::demo {

enum class VehicleRole { LightTank, HeavyTank, Harvester, Mcv };
inline constexpr VehicleRole kAllVehicleRoles[] = {VehicleRole::LightTank, VehicleRole::HeavyTank,
                                                   VehicleRole::Harvester, VehicleRole::Mcv};

// Each part is its own model file: image.vxl, image + "tur.vxl", image + "barl.vxl".
struct VehicleArt {
  VoxelSectionArt body;
  std::optional<VoxelSectionArt> turret;
  std::optional<VoxelSectionArt> barrel;
};

// The image name the game's conventions give it (e.g. "MTNK", "HARV").
std::string_view vehicleImageName(VehicleRole role, Side side);

VehicleArt paintVehicle(VehicleRole role, Side side, NormalTable normals);

}  // namespace veldrun::demo
