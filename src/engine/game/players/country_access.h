// What a country may have: the types its `Owner` lists name and its
// required and forbidden houses allow, and those a lobby's tech level lets
// a player build.
#pragma once

#include "engine/rules/players/countries.h"
#include "engine/rules/rules.h"

namespace veldrun::game {

bool countryMayOwn(const rules::TechnoRules& type, const rules::CountryRules& country);
// Listed for building at all (tech level not −1) and at most `techLevel`.
bool withinTechLevel(const rules::Rules& rules, const rules::TechnoRules& type, double techLevel);

}  // namespace veldrun::game
