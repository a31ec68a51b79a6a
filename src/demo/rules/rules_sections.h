// The parts rules.ini is written from, one per group of sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demo/catalog/demo_catalog.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::demo {

// [General], [AudioVisual], [CombatDamage], [Radiation], [AI], [CrateRules],
// [ElevationModel], [MultiplayerDialogSettings], [Powerups], the land types
// and the tiberiums.
void addGlobalSections(IniFile& ini);
// [Sides], the side sections, [Countries], the countries and [Colors].
void addPlayerSections(IniFile& ini);
// The type lists and every object's section.
void addObjectSections(IniFile& ini);
// [Warheads] and the weapons, projectiles and warheads the objects name.
void addCombatSections(IniFile& ini);

// The weapon each armed object fires ("" for none).
std::string_view primaryWeapon(std::string_view objectName);
std::string_view secondaryWeapon(std::string_view objectName);

// The countries of a side, as an Owner list.
std::string ownersOf(Side side);

}  // namespace veldrun::demo
