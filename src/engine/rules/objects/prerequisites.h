// Prerequisites of a techno: alternative lists of required names (generic
// groups such as POWER or concrete type names), negative names, theaters and
// stolen techs; and their evaluation against what a player owns.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::rules {

struct GenericPrerequisiteGroups;
struct TechnoRules;

// Reads the prerequisite keys of a section into the record.
void readPrerequisites(const IniSection& section, TechnoRules& record);

struct PrerequisiteContext {
  const GenericPrerequisiteGroups& generic;
  const CaseInsensitiveSet& ownedTypes;  // names of every object the player owns
  std::string theater;                   // the current theater's name
  const std::set<int64_t>& stolenTechs;
};

// One alternative satisfied in full, no negative name satisfied, the theater
// allowed and every required stolen tech stolen.
bool prerequisitesMet(const TechnoRules& record, const PrerequisiteContext& context);

}  // namespace veldrun::rules
