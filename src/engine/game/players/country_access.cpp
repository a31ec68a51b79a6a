/*
 * Answers whether a country may own a type, which needs both the owner list and the house limits
 * to agree, and whether a tech level reaches it.
 */
#include "engine/game/players/country_access.h"

namespace veldrun::game {

bool countryMayOwn(const rules::TechnoRules& type, const rules::CountryRules& country) {
  return type.hasOwner(country.id) && type.isAvailableTo(country.id);
}

bool withinTechLevel(const rules::Rules& rules, const rules::TechnoRules& type, double techLevel) {
  const double level = rules.getEffectiveObjectTechLevel(type);
  // A negative level is refused first, since it would otherwise pass any non-negative limit.
  return level >= 0 && level <= techLevel;
}

}  // namespace veldrun::game
