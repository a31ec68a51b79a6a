/*
 * Finds a locomotor from its class identifier, and derives the default speed type and speed
 * divisor from a locomotor. The lookup scans a constant table and the other two are plain
 * switches, so the functions keep no state between calls.
 */
#include "engine/rules/objects/locomotor.h"

#include <array>
#include <utility>

#include "common/text.h"

namespace veldrun::rules {

namespace {

// The entry count is part of the type and must grow with the list. Statue has no row, so the
// lookup cannot return it.
constexpr std::array<std::pair<std::string_view, LocomotorType>, 12> kClassIds{{
    {"{4A582746-9839-11d1-B709-00A024DDAFD1}", LocomotorType::Aircraft},
    {"{4A582747-9839-11d1-B709-00A024DDAFD1}", LocomotorType::Chrono},
    {"{4A582742-9839-11d1-B709-00A024DDAFD1}", LocomotorType::Hover},
    {"{4A582744-9839-11d1-B709-00A024DDAFD1}", LocomotorType::Infantry},
    {"{92612C46-F71F-11d1-AC9F-006008055BB5}", LocomotorType::Jumpjet},
    {"{B7B49766-E576-11d3-9BD9-00104B972FE8}", LocomotorType::Missile},
    {"{2BEA74E1-7CCA-11d3-BE14-00104B62A16C}", LocomotorType::Ship},
    {"{4A582741-9839-11d1-B709-00A024DDAFD1}", LocomotorType::Vehicle},
    {"{4A582743-9839-11d1-B709-00A024DDAFD1}", LocomotorType::Tunnel},
    {"{4A582745-9839-11d1-B709-00A024DDAFD1}", LocomotorType::DropPod},
    {"{55D141B8-DB94-11d1-AC98-006008055BB5}", LocomotorType::Mech},
    {"{3DC0B295-6546-11D3-80B0-00902792494C}", LocomotorType::Levitate},
}};

}  // namespace

std::optional<LocomotorType> locomotorFromClassId(std::string_view classId) {
  std::string_view trimmed = text::trim(classId);
  for (const auto& [id, locomotor] : kClassIds) {
    // The braces are part of the compared text, so an identifier written without them finds no
    // match.
    if (text::equalsIgnoreCase(id, trimmed)) return locomotor;
  }
  return std::nullopt;
}

std::optional<SpeedType> defaultSpeedType(LocomotorType locomotor, ObjectType type, bool consideredAircraft,
                                          bool crusher) {
  switch (locomotor) {
    case LocomotorType::Statue:
      return std::nullopt;
    case LocomotorType::Infantry:
      return SpeedType::Foot;
    case LocomotorType::Ship:
      return SpeedType::Float;
    case LocomotorType::Hover:
      return SpeedType::Hover;
    case LocomotorType::Jumpjet:
    case LocomotorType::Aircraft:
    case LocomotorType::Missile:
      return SpeedType::Winged;
    // Vehicle, Chrono, Tunnel, DropPod, Mech and Levitate end up here, and the object type decides
    // for them.
    default:
      break;
  }
  // Tested before the vehicle case so that a vehicle with consideredAircraft set gets Winged, not
  // Track or Wheel.
  if (type == ObjectType::Aircraft || consideredAircraft) return SpeedType::Winged;
  if (type == ObjectType::Vehicle) return crusher ? SpeedType::Track : SpeedType::Wheel;
  if (type == ObjectType::Infantry) return SpeedType::Foot;
  return std::nullopt;
}

double speedDivisor(LocomotorType locomotor) {
  switch (locomotor) {
    case LocomotorType::Ship:
    case LocomotorType::Vehicle:
    case LocomotorType::Chrono:
    case LocomotorType::Tunnel:
    case LocomotorType::Mech:
      return 65;
    default:
      return 100;
  }
}

}  // namespace veldrun::rules
