/*
 * Builds superweapon and ore records from INI sections and writes superweapons out as JSON. One
 * table ties plain keys to members and serves both directions, while the image, type and payload
 * are handled by hand around it. A superweapon keeps a pointer to its section, so the section must
 * outlive it.
 */
#include "engine/rules/global/superweapon_rules.h"

#include "common/text.h"
#include "engine/rules/field_table.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

using SW = SuperWeaponRules;
// Each row gives the INI key, then the JSON name. One row covers both reading and writing.
const FieldTable<SuperWeaponRules> kSuperWeaponFields{
    field<&SW::disableableFromShell, convert::boolean>("DisableableFromShell", "disableableFromShell"),
    field<&SW::isPowered, convert::boolean>("IsPowered", "isPowered"),
    field<&SW::preClick, convert::boolean>("PreClick", "preClick"),
    field<&SW::preDependent, convert::boolean>("PreDependent", "preDependent"),
    field<&SW::postClick, convert::boolean>("PostClick", "postClick"),
    field<&SW::range, convert::number>("Range", "range"),
    field<&SW::rechargeTime, convert::number>("RechargeTime", "rechargeTime"),
    field<&SW::showTimer, convert::boolean>("ShowTimer", "showTimer"),
    field<&SW::sidebarPalette, convert::text>("SidebarPalette", "sidebarPalette"),
    field<&SW::uiName, convert::text>("UIName", "uiName"),
    field<&SW::weaponType, convert::weaponName>("WeaponType", "weaponType"),
};

}  // namespace

SuperWeaponRules::SuperWeaponRules(const IniSection& section, int typeIndex)
    : name(section.name()), index(typeIndex), ini(&section) {
  kSuperWeaponFields.read(section, *this);
  sidebarImage = text::toLowerAscii(section.getString("SidebarImage"));
  typeName = std::string(text::trim(section.getString("Type")));
  // An unknown type becomes None, while typeName still holds the text as written.
  type = enumFromName<SuperWeaponType>(typeName, true).value_or(SuperWeaponType::None);
  if (type == SuperWeaponType::MultiMissile) {
    // Other types leave nukePayload empty; here an empty name falls back to "NukePayload".
    std::string payload = weaponName(section, "Nuke.Payload");
    nukePayload = payload.empty() ? "NukePayload" : payload;
  }
}

nlohmann::json SuperWeaponRules::toJson() const {
  // Members outside the table are listed by hand, so a new one must be added here too.
  nlohmann::json out{{"name", name},         {"index", index}, {"sidebarImage", sidebarImage},
                     {"typeName", typeName}, {"type", type},   {"nukePayload", nukePayload}};
  kSuperWeaponFields.dump(*this, out);
  return out;
}

TiberiumRules::TiberiumRules(const IniSection& section, int typeIndex)
    : name(section.name()), index(typeIndex), value(section.getNumber("Value", 0)) {}

}  // namespace veldrun::rules
