/*
 * Turns the numbered country list and each country's own section into CountryRules records.
 * readCountryTypes settles which names count and in what order, and readCountry then builds the
 * record for one name. The side registry must be filled by then, because a country takes its side
 * index and two fallback values from there. Plain fields go through one table that serves both
 * reading and JSON output, while fields with alternative keys or derived defaults are handled by
 * hand.
 */
#include "engine/rules/players/countries.h"

#include <array>
#include <map>

#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"
#include "engine/rules/field_table.h"
#include "engine/rules/players/side_registry.h"
#include "engine/rules/rules_errors.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

// Fallback tooltips, used by readCountry when the section yields no tooltip text. The country name
// is matched without regard to case.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kBuiltInTooltips{{
    {"Americans", "STT:PlayerSideAmerica"},
    {"Alliance", "STT:PlayerSideKorea"},
    {"French", "STT:PlayerSideFrance"},
    {"Germans", "STT:PlayerSideGermany"},
    {"British", "STT:PlayerSideBritain"},
    {"Africans", "STT:PlayerSideLibya"},
    {"Arabs", "STT:PlayerSideIraq"},
    {"Confederation", "STT:PlayerSideCuba"},
    {"Russians", "STT:PlayerSideRussia"},
}};

// The first of the keys that is present, else "".
std::string firstOf(const IniSection& s, std::initializer_list<std::string_view> keys) {
  // Presence decides, not content: a key that is there but empty still wins over a later key with
  // text.
  for (std::string_view key : keys) {
    if (s.has(key)) return s.getString(key);
  }
  return {};
}

using C = CountryRules;
// Each row pairs an INI key with a JSON key, so a field added here is both read and dumped. A
// field that readCountry sets by hand needs its own line in toJson.
const FieldTable<CountryRules> kCountryFields{
    field<&C::uiName, convert::text>("UIName", "uiName"),
    field<&C::loadScreenTextName, convert::text>("LoadScreenText.Name", "loadScreenTextName"),
    field<&C::loadScreenTextSpecialName, convert::text>("LoadScreenText.SpecialName",
                                                        "loadScreenTextSpecialName"),
    field<&C::loadScreenTextBrief, convert::text>("LoadScreenText.Brief", "loadScreenTextBrief"),
    field<&C::loadScreenTextColor, convert::text>("LoadScreenText.Color", "loadScreenTextColor"),
    field<&C::loadingTheme, convert::text>("LoadingTheme", "loadingTheme"),
    field<&C::multiplay, convert::boolean>("Multiplay", "multiplay"),
    field<&C::multiplayPassive, convert::boolean>("MultiplayPassive", "multiplayPassive"),
    field<&C::listIndex, convert::number>("ListIndex", "listIndex"),
    field<&C::randomSelectionWeight, convert::number>("RandomSelectionWeight", "randomSelectionWeight"),
    field<&C::givesBounty, convert::boolean>("GivesBounty", "givesBounty"),
    field<&C::veteranAircraft, convert::list>("VeteranAircraft", "veteranAircraft"),
    field<&C::veteranInfantry, convert::list>("VeteranInfantry", "veteranInfantry"),
    field<&C::veteranUnits, convert::list>("VeteranUnits", "veteranUnits"),
    field<&C::veteranBuildings, convert::list>("VeteranBuildings", "veteranBuildings"),
};

}  // namespace

CountryList readCountryTypes(const IniSection& countries) {
  std::map<int64_t, std::string> byKey;
  for (const auto& [key, value] : countries.entries()) {
    const auto* plain = std::get_if<std::string>(&value);
    std::optional<int64_t> number = ini::isAllDigits(key) ? parseInteger(key) : std::nullopt;
    if (!plain || !number) continue;
    // The map sorts by number and not by text, so key 2 comes before key 10. emplace keeps the
    // first entry when two keys give the same number, such as 1 and 01.
    byKey.emplace(*number, std::string(text::trim(*plain)));
  }
  CountryList list;
  CaseInsensitiveSet seen;
  for (auto& [number, name] : byKey) {
    // The lowest number keeps a repeated name, compared without regard to case: 1=A, 2=B, 5=a
    // yields (1, A) and (2, B).
    if (name.empty() || !seen.insert(name)) continue;
    list.entries.emplace_back(number, std::move(name));
  }
  return list;
}

CountryRules readCountry(const IniFile& ini, const std::string& name, int order, int64_t networkIndex,
                         const SideRegistry& sides) {
  const IniSection* section = ini.getSection(name);
  if (!section) throw RulesError("Missing ini section for country " + name);
  CountryRules country;
  country.id = name;
  country.name = name;
  country.order = order;
  country.networkIndex = networkIndex;
  kCountryFields.read(*section, country);
  country.uiTooltip = firstOf(*section, {"MenuText.Status", "UITooltip"});
  if (country.uiTooltip.empty()) {
    for (const auto& [countryName, tooltip] : kBuiltInTooltips) {
      if (text::equalsIgnoreCase(countryName, name)) country.uiTooltip = tooltip;
    }
  }
  if (!section->has("Side")) throw RulesError("Missing Side for country \"" + name + "\"");
  country.sideId = std::string(text::trim(section->getString("Side")));
  // Resolved before the fields below, since the side's presentation and parachute animation are
  // the fallbacks for a country that sets neither.
  const SideRules* side = sides.find(country.sideId);
  if (!side) throw RulesError("Unknown side \"" + country.sideId + "\" for country \"" + name + "\"");
  country.side = side->index;
  country.presentationId = section->getString("Presentation", side->presentation);
  country.flag = firstOf(*section, {"File.Flag", "Flag"});
  country.loadScreen = firstOf(*section, {"File.LoadScreen", "LoadingScreen", "LoadScreen"});
  country.loadScreenPalette =
      firstOf(*section, {"File.LoadScreenPAL", "LoadingScreenPalette", "LoadScreenPalette"});
  country.parachuteAnim = section->getString("Parachute.Anim", side->parachuteAnim);
  // Falls back to multiplayPassive, which the field table has filled by now. Ahead of that read,
  // the fallback would be the member's initial false.
  country.canBeDriven = section->getBool("CanBeDriven", country.multiplayPassive);
  return country;
}

nlohmann::json CountryRules::toJson() const {
  nlohmann::json out{{"id", id},
                     {"name", name},
                     {"uiTooltip", uiTooltip},
                     {"sideId", sideId},
                     {"side", side},
                     {"presentationId", presentationId},
                     {"flag", flag},
                     {"loadScreen", loadScreen},
                     {"loadScreenPalette", loadScreenPalette},
                     {"parachuteAnim", parachuteAnim},
                     {"order", order},
                     {"networkIndex", networkIndex},
                     {"canBeDriven", canBeDriven}};
  kCountryFields.dump(*this, out);
  return out;
}

}  // namespace veldrun::rules
