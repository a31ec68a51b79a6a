/*
 * Turns the prerequisite keys of a rules section into lists on a TechnoRules record, and later
 * tests those lists against what a player owns. Reading has to come first, since the test looks at
 * the record and not at the section. Names and theaters are stored in upper case, which the
 * theater test relies on.
 */
#include "engine/rules/objects/prerequisites.h"

#include <algorithm>
#include <map>

#include "common/text.h"
#include "engine/rules/global/general_rules.h"
#include "engine/rules/objects/techno_rules.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

// The first key present wins outright: with Prerequisite.List0 written, Prerequisite is not looked
// at and nothing is merged.
std::vector<std::string> firstAlternative(const IniSection& section) {
  for (std::string_view key : {"Prerequisite.List0", "Prerequisite", "Prerequisites"}) {
    if (section.has(key)) return upperCaseList(section, key);
  }
  return {};
}

// Integers; any -1 empties the list, other negative values are dropped.
std::vector<int64_t> stolenTechs(const IniSection& section) {
  std::vector<int64_t> techs;
  for (double value : section.getNumberArray("Prerequisite.StolenTechs")) {
    int64_t tech = truncateToInteger(value);
    // So 2,-1,5 gives an empty list, which asks for nothing, while -3,2 gives just 2.
    if (tech == -1) return {};
    if (tech >= 0) techs.push_back(tech);
  }
  return techs;
}

// One owned member satisfies a group. A group hides a concrete type of the same name, and an empty
// group is not satisfied.
bool satisfied(const std::string& name, const PrerequisiteContext& context) {
  if (const std::vector<std::string>* group = context.generic.groups.find(name)) {
    return std::any_of(group->begin(), group->end(),
                       [&](const std::string& member) { return context.ownedTypes.contains(member); });
  }
  return context.ownedTypes.contains(name);
}

}  // namespace

void readPrerequisites(const IniSection& section, TechnoRules& record) {
  // Stored even when empty, so front() below is valid; an empty list counts as met.
  record.prerequisiteLists = {firstAlternative(section)};
  // Only the Prerequisite.ListN keys that exist, in N order; a count written
  // in `Prerequisite.Lists` names no list that is not there.
  std::map<int64_t, std::string> further;
  // The map sorts by number, so List10 follows List2. List0 was handled above.
  for (const auto& [key, value] : section.entries()) {
    if (std::optional<int64_t> n = numberAfterPrefix(key, "Prerequisite.List"); n && *n >= 1)
      further[*n] = key;
  }
  for (const auto& [n, key] : further) record.prerequisiteLists.push_back(upperCaseList(section, key));
  record.prerequisite = record.prerequisiteLists.front();
  record.negativePrerequisite = upperCaseList(section, "Prerequisite.Negative");
  record.requiredTheaters = upperCaseList(section, "Prerequisite.RequiredTheaters");
  record.stolenTechs = stolenTechs(section);
  record.factoryOwners = section.getArray("FactoryOwners");
  record.factoryOwnersForbidden = section.getArray("FactoryOwners.Forbidden");
  // Without the key the field stays untouched, which keeps "not written" apart from an empty list.
  if (section.has("PrerequisiteOverride"))
    record.prerequisiteOverride = section.getArray("PrerequisiteOverride");
  record.builtAt = section.getArray("BuiltAt");
}

bool prerequisitesMet(const TechnoRules& record, const PrerequisiteContext& context) {
  bool anyAlternative =
      std::any_of(record.prerequisiteLists.begin(), record.prerequisiteLists.end(),
                  [&](const std::vector<std::string>& list) {
                    return std::all_of(list.begin(), list.end(),
                                       [&](const std::string& name) { return satisfied(name, context); });
                  });
  if (!anyAlternative) return false;
  for (const std::string& name : record.negativePrerequisite) {
    if (satisfied(name, context)) return false;
  }
  if (!record.requiredTheaters.empty()) {
    // The stored names are upper case and std::find compares exactly.
    std::string theater = text::toUpperAscii(context.theater);
    if (std::find(record.requiredTheaters.begin(), record.requiredTheaters.end(), theater) ==
        record.requiredTheaters.end()) {
      return false;
    }
  }
  return std::all_of(record.stolenTechs.begin(), record.stolenTechs.end(),
                     [&](int64_t tech) { return context.stolenTechs.contains(tech); });
}

}  // namespace veldrun::rules
