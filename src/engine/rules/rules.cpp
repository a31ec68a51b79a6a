/*
 * Loads the rules INI into typed records and answers lookups on them. The constructor reads the
 * global sections, then the type lists, then the records for the listed names, and finally derives
 * the weapon list and the fake costs. Weapons, projectiles, land rules and unlisted warheads are
 * instead built on first request and kept, so const getters can add to the caches and even to the
 * INI data. findObject and findWarhead return null on failure, while getObject and getWarhead
 * throw. Tech level overrides are held apart from the records, which keep their own values.
 */
#include "engine/rules/rules.h"

#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/data/formats/palette/player_colors.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

std::string inQuotes(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

// Weapon names that stand for no weapon: "none" or "notaweapon" once
// lower-cased and stripped of everything but letters and digits.
bool isPlaceholderWeapon(std::string_view name) {
  // Punctuation and spaces are dropped before the comparison, so "Not-A-Weapon" becomes
  // "notaweapon" and counts as a placeholder.
  std::string letters;
  for (char c : name) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      letters += text::asciiLower(c);
  }
  return letters == "none" || letters == "notaweapon";
}

template <class Record>
const Record* findRecord(const RecordMap<Record>& records, std::string_view name) {
  // Null when the name has no record. The records sit behind unique_ptr, so a returned pointer
  // survives growth of the map, but not the replacement of that same name.
  const std::unique_ptr<Record>* record = records.find(name);
  return record ? record->get() : nullptr;
}

// A record for every name of the list, each of which must have a section.
template <class Record>
void readListedRecords(const IniFile& ini, const TypeRegistry& list, std::string_view kind,
                       RecordMap<Record>& records) {
  // The position in the list is passed on as the record's index. A listed name without a section
  // stops loading here, which is stricter than buildObjectRecord, where such a name is only
  // logged.
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list.names()[i];
    const IniSection* section = ini.getSection(name);
    if (!section) throw RulesError("Missing rules section for " + std::string(kind) + " type " + name);
    records.insertOrAssign(name, std::make_unique<Record>(*section, static_cast<int>(i)));
  }
}

}  // namespace

// The steps depend on one another. Armour types come before the overlay and warhead records that
// take the armour registry, sides before the countries that resolve against them, and type lists
// before the records built from them. buildWeaponList needs the general rules and the techno and
// superweapon records, and applyFakeCosts needs all four techno maps filled. An exception from any
// step ends construction, so a partly loaded Rules is never handed out.
Rules::Rules(IniFile ini) : ini_(std::move(ini)) {
  if (const IniSection* armorTypes = ini_.getSection("ArmorTypes")) armorRegistry.readArmorTypes(*armorTypes);
  sideRegistry = SideRegistry::read(ini_);
  particles = ParticleCatalogue::read(ini_);
  readGlobalRecords();
  readTypeLists();
  buildObjectRecords();
  readCountries();
  readEconomyRecords();
  buildWeaponList();
  applyFakeCosts();
}

const IniSection& Rules::requiredSection(std::string_view name) const {
  const IniSection* section = ini_.getSection(name);
  if (!section) throw RulesError("Missing [" + std::string(name) + "] section");
  return *section;
}

void Rules::readGlobalRecords() {
  // Kept in a reference because two readers use it: the audio-visual rules take it as a second
  // source beside their own section, and the general rules are read from it.
  const IniSection& generalSection = requiredSection("General");
  audioVisual = readAudioVisualRules(requiredSection("AudioVisual"), &generalSection);
  combatDamage = readCombatDamageRules(requiredSection("CombatDamage"));
  radiation = readRadiationRules(requiredSection("Radiation"));
  // These two extra sections are optional, so they are passed as pointers that are null when the
  // section is absent.
  general = readGeneralRules(generalSection, ini_.getSection("SpecialWeapons"),
                             ini_.getSection("GenericPrerequisites"));
  ai = readAiRules(requiredSection("AI"));
  crateRules = readCrateRules(requiredSection("CrateRules"));
  elevationModel = readElevationModel(requiredSection("ElevationModel"));
  mpDialogSettings = readMultiplayerDialogSettings(requiredSection("MultiplayerDialogSettings"));
}

void Rules::readTypeLists() {
  const std::pair<TypeRegistry*, std::string_view> required[] = {
      {&buildingTypes, "BuildingTypes"}, {&infantryTypes, "InfantryTypes"}, {&vehicleTypes, "VehicleTypes"},
      {&aircraftTypes, "AircraftTypes"}, {&terrainTypes, "TerrainTypes"},   {&smudgeTypes, "SmudgeTypes"},
      {&animationTypes, "Animations"},   {&voxelAnimTypes, "VoxelAnims"},   {&overlayTypes, "OverlayTypes"},
  };
  for (const auto& [registry, name] : required) registry->readList(requiredSection(name));
  for (const std::string& name : animationTypes.names()) animationNames.insert(name);
  // Called only for its exception: the returned section is not used, but loading must stop when
  // [Colors] is missing.
  requiredSection("Colors");
  colors = readRulesColors(ini_);
  CountryList countries = readCountryTypes(requiredSection("Countries"));
  for (const auto& [number, name] : countries.entries) {
    // Kept in both directions: number to name for building the country records, and name to number
    // for finding a country's network index.
    countryTypes[number] = name;
    countryNetworkIndices.insert(name, number);
  }
  const std::pair<TypeRegistry*, std::string_view> optional[] = {
      {&warheadTypes, "Warheads"}, {&tiberiumTypes, "Tiberiums"}, {&superWeaponTypes, "SuperWeaponTypes"}};
  for (const auto& [registry, name] : optional) {
    // A missing section leaves the registry as it was, so the loops over these names later have
    // nothing to do.
    if (const IniSection* section = ini_.getSection(name)) registry->readList(*section);
  }
}

void Rules::buildObjectRecord(ObjectType type, const std::string& name, int index) {
  const IniSection* section = ini_.getSection(name);
  if (!section) {
    // The name stays in its type list, only the record is missing. An index into the list
    // therefore remains valid while findObject returns null for the name, and
    // ensureMapObjectDefaults can still add the record later.
    log::debug("Rules", "{} type \"{}\" has no rules section", enumName(type), name);
    return;
  }
  switch (type) {
    case ObjectType::Building:
    case ObjectType::Infantry:
    case ObjectType::Vehicle:
    case ObjectType::Aircraft:
      // technoRecords cannot return null here, because these four cases are the same four it has a
      // map for.
      technoRecords(type)->insertOrAssign(
          name, std::make_unique<TechnoRules>(type, *section, index, technoContext()));
      break;
    case ObjectType::Terrain:
      terrainRules.insertOrAssign(name, std::make_unique<TerrainRules>(*section, index));
      break;
    case ObjectType::Overlay:
      overlayRules.insertOrAssign(name, std::make_unique<OverlayRules>(*section, index, armorRegistry));
      break;
    case ObjectType::Smudge:
      smudgeRules.insertOrAssign(name, std::make_unique<SmudgeRules>(*section, index));
      break;
    case ObjectType::VoxelAnim:
      voxelAnimRules.insertOrAssign(name, std::make_unique<VoxelAnimRules>(*section, index));
      break;
    default:
      break;
  }
}

void Rules::buildObjectRecords() {
  const std::pair<ObjectType, const TypeRegistry*> kinds[] = {
      {ObjectType::Building, &buildingTypes}, {ObjectType::Infantry, &infantryTypes},
      {ObjectType::Vehicle, &vehicleTypes},   {ObjectType::Aircraft, &aircraftTypes},
      {ObjectType::Terrain, &terrainTypes},   {ObjectType::Overlay, &overlayTypes},
      {ObjectType::Smudge, &smudgeTypes},     {ObjectType::VoxelAnim, &voxelAnimTypes},
  };
  for (const auto& [type, registry] : kinds) {
    for (size_t i = 0; i < registry->size(); ++i)
      buildObjectRecord(type, registry->names()[i], static_cast<int>(i));
  }
  // Without a configured plane, the first aircraft whose primary weapon is "ParaDropWeapon" is
  // taken. This has to wait until the aircraft records exist, and it leaves the field empty when
  // none matches.
  if (general.paradrop.paradropPlane.empty()) {
    for (const auto& [name, aircraft] : aircraftRules) {
      if (text::equalsIgnoreCase(aircraft->primary, "ParaDropWeapon")) {
        general.paradrop.paradropPlane = name;
        break;
      }
    }
  }
}

void Rules::readCountries() {
  // The order has no gaps, while the network index keeps the listed key: countries with keys 0, 3
  // and 7 get orders 0, 1 and 2.
  int order = 0;
  for (const auto& [number, name] : countryTypes) {
    countryRules.insertOrAssign(
        name, std::make_unique<CountryRules>(readCountry(ini_, name, order++, number, sideRegistry)));
  }
}

void Rules::readEconomyRecords() {
  for (const std::string& name : warheadTypes.names()) {
    // A listed warhead without a section is passed over silently here. findWarhead reports it
    // once, when something asks for it.
    if (const IniSection* section = ini_.getSection(name)) {
      warheadRules_.insertOrAssign(name, std::make_unique<WarheadRules>(name, *section, armorRegistry));
    }
  }
  for (const auto& [key, value] : requiredSection("Powerups").entries()) {
    const auto* text = std::get_if<std::string>(&value);
    // A value that is not a plain string becomes an empty one, so the key still takes its place in
    // the list.
    powerups.emplace_back(key, text ? *text : std::string());
  }
  readListedRecords(ini_, tiberiumTypes, "tiberium", tiberiumRules);
  readListedRecords(ini_, superWeaponTypes, "superweapon", superWeaponRules);
}

void Rules::buildWeaponList() {
  // Every candidate name passes through here, which drops empty names and placeholders before they
  // can take up an id. The sequence of the calls below matters, because getWeaponByInternalId
  // looks names up by their id in this registry, and another sequence would number the weapons
  // differently.
  auto add = [&](std::string_view name) {
    std::string_view trimmed = text::trim(name);
    if (trimmed.empty() || isPlaceholderWeapon(trimmed)) return;
    weaponTypes.add(trimmed);
  };
  if (const IniSection* listed = ini_.getSection("WeaponTypes")) {
    for (const auto& [key, value] : listed->entries()) {
      if (const auto* text = std::get_if<std::string>(&value)) add(*text);
    }
  }
  add(general.dropPodWeapon);
  for (const auto& [name, superWeapon] : superWeaponRules) {
    add(superWeapon->weaponType);
    add(superWeapon->nukePayload);
  }
  // Added whether or not a superweapon names it. Nothing is looked up at this point, so a missing
  // section matters only once getWeapon is asked for it.
  add("NukePayload");
  for (const RecordMap<TechnoRules>* records :
       {&buildingRules, &aircraftRules, &vehicleRules, &infantryRules}) {
    for (const auto& [name, techno] : *records) {
      for (const std::string* weapon :
           {&techno->deathWeapon, &techno->primary, &techno->secondary, &techno->elitePrimary,
            &techno->eliteSecondary, &techno->prismForwarding.supportWeapon,
            &techno->prismForwarding.eliteSupportWeapon, &techno->occupyWeapon, &techno->eliteOccupyWeapon}) {
        add(*weapon);
      }
      // Merges both weapon lists by number so that each elite weapon follows the normal one with
      // the same number. With weapons 1=A, 2=B and elite 2=C, the names are added as A, B, C; the
      // empty elite half of number 1 is dropped by add.
      std::map<int64_t, std::pair<std::string, std::string>> numbered;
      for (const auto& [n, weapon] : techno->weapons) numbered[n].first = weapon;
      for (const auto& [n, weapon] : techno->eliteWeapons) numbered[n].second = weapon;
      for (const auto& [n, pair] : numbered) {
        add(pair.first);
        add(pair.second);
      }
    }
  }
}

void Rules::applyFakeCosts() {
  for (RecordMap<TechnoRules>* records : {&buildingRules, &infantryRules, &vehicleRules, &aircraftRules}) {
    for (auto& [name, techno] : *records) {
      if (!techno->aresAntaresType || !techno->aresAntaresType->fakeOf) continue;
      const std::string& original = *techno->aresAntaresType->fakeOf;
      for (ObjectType type :
           {ObjectType::Building, ObjectType::Infantry, ObjectType::Vehicle, ObjectType::Aircraft}) {
        if (const TechnoRules* real = findRecord(*technoRecords(type), original)) {
          // Copies the plain cost and not the effective one, so the result does not depend on
          // which record is visited first: a fake of another fake gets that one's own cost. The
          // first of the four kinds that has the name wins, and with no match the effective cost
          // stays as it was.
          techno->effectiveCost = real->cost;
          break;
        }
      }
    }
  }
}

const TypeRegistry* Rules::technoRegistry(ObjectType type) const {
  switch (type) {
    case ObjectType::Building:
      return &buildingTypes;
    case ObjectType::Infantry:
      return &infantryTypes;
    case ObjectType::Vehicle:
      return &vehicleTypes;
    case ObjectType::Aircraft:
      return &aircraftTypes;
    default:
      return nullptr;
  }
}

RecordMap<TechnoRules>* Rules::technoRecords(ObjectType type) {
  // Reuses the const overload's switch. Casting const away is allowed because this overload is
  // only callable on a non-const Rules, whose maps are not const either.
  return const_cast<RecordMap<TechnoRules>*>(std::as_const(*this).technoRecords(type));
}

const RecordMap<TechnoRules>* Rules::technoRecords(ObjectType type) const {
  switch (type) {
    case ObjectType::Building:
      return &buildingRules;
    case ObjectType::Infantry:
      return &infantryRules;
    case ObjectType::Vehicle:
      return &vehicleRules;
    case ObjectType::Aircraft:
      return &aircraftRules;
    default:
      return nullptr;
  }
}

const ObjectRules* Rules::findObject(std::string_view name, ObjectType type) const {
  switch (type) {
    case ObjectType::Terrain:
      return findRecord(terrainRules, name);
    case ObjectType::Overlay:
      return findRecord(overlayRules, name);
    case ObjectType::Smudge:
      return findRecord(smudgeRules, name);
    case ObjectType::VoxelAnim:
      return findRecord(voxelAnimRules, name);
    default: {
      // Kinds without a record map, such as animations, end up here with a null map and are
      // reported as not found.
      const RecordMap<TechnoRules>* records = technoRecords(type);
      return records ? findRecord(*records, name) : nullptr;
    }
  }
}

bool Rules::hasObject(std::string_view name, ObjectType type) const {
  return findObject(name, type) != nullptr;
}

const ObjectRules& Rules::getObject(std::string_view name, ObjectType type) const {
  const ObjectRules* record = findObject(name, type);
  if (!record) throw RulesError("Missing rules for object " + inQuotes(name));
  return *record;
}

const TechnoRules& Rules::getTechnoByInternalId(int id, ObjectType type) const {
  const TypeRegistry* registry = technoRegistry(type);
  // This check also covers technoRecords further down: both switches know the same four kinds, so
  // a registry that exists means a record map that exists.
  if (!registry) throw RulesError("Type " + std::string(enumName(type)) + " is not a techno type");
  const std::string* name = registry->nameOf(id);
  const TechnoRules* record = name ? findRecord(*technoRecords(type), *name) : nullptr;
  if (!record) {
    throw RulesError("Object type " + inQuotes(enumName(type)) + " with ID " + inQuotes(std::to_string(id)) +
                     " not found");
  }
  return *record;
}

const TechnoRules& Rules::getTechnoByIndex(double index) const {
  // Written as a negated comparison so that NaN, for which index >= 0 is false, is rejected as
  // well.
  if (!(index >= 0) || !num::isInteger(index)) {
    throw RulesError("Invalid techno type ID " + inQuotes(num::numberToString(index)));
  }
  // The index runs through the four type lists laid end to end. With 100 buildings and 50 infantry
  // types, index 120 skips the buildings and becomes infantry position 20. The sizes are those of
  // the lists and not of the record maps, so a name without a record still occupies its number.
  double remaining = index;
  for (ObjectType type :
       {ObjectType::Building, ObjectType::Infantry, ObjectType::Vehicle, ObjectType::Aircraft}) {
    const TypeRegistry& registry = *technoRegistry(type);
    if (remaining < static_cast<double>(registry.size())) {
      const TechnoRules* record =
          findRecord(*technoRecords(type), registry.names()[static_cast<size_t>(remaining)]);
      if (record) return *record;
      // The index belongs to this list, so a missing record ends the search with the exception
      // below. Going on would return an unrelated type from the next list.
      break;
    }
    remaining -= static_cast<double>(registry.size());
  }
  throw RulesError("Techno type ID " + inQuotes(num::numberToString(index)) + " not found");
}

const TechnoRules& Rules::getBuilding(std::string_view name) const {
  const TechnoRules* record = findRecord(buildingRules, name);
  if (!record) throw RulesError("Missing rules for building " + inQuotes(name));
  return *record;
}

const WeaponRules& Rules::getWeapon(std::string_view name) const {
  // Parsed once per name and then served from the cache. The reference stays good while further
  // weapons are added, since the map holds pointers to the records and not the records themselves.
  if (const std::unique_ptr<WeaponRules>* cached = cachedWeaponRules_.find(name)) return **cached;
  const IniSection* section = ini_.getSection(name);
  if (!section) throw RulesError("Weapon " + std::string(name) + " is missing ini section");
  auto record = std::make_unique<WeaponRules>(std::string(name), *section, combatDamage);
  return *cachedWeaponRules_.insert(std::string(name), std::move(record)).first->get();
}

const WeaponRules& Rules::getWeaponByInternalId(int id) const {
  const std::string* name = weaponTypes.nameOf(id);
  if (!name) throw RangeError("Weapon with internal ID " + inQuotes(std::to_string(id)) + " not found");
  return getWeapon(*name);
}

const WarheadRules* Rules::findWarhead(std::string_view name) const {
  // The map already holds the listed warheads from loading. Others are accepted if the INI has a
  // section of that name, and are stored in the same map, so they are built only once.
  if (const std::unique_ptr<WarheadRules>* cached = warheadRules_.find(name)) return cached->get();
  if (const IniSection* section = ini_.getSection(name)) {
    auto record = std::make_unique<WarheadRules>(std::string(name), *section, armorRegistry);
    return warheadRules_.insert(std::string(name), std::move(record)).first->get();
  }
  // Reported once per name; the outcome is the same on every machine and at
  // every call, whatever asked first.
  if (reportedWarheads_.insert(std::string(name))) {
    std::string sample;
    const std::vector<std::string>& known = warheadTypes.names();
    // Only the first 20 known names go into the message; the total is logged beside them.
    for (size_t i = 0; i < known.size() && i < 20; ++i) sample += (i ? ", " : "") + known[i];
    log::warn("Diag", "Unknown warhead {}. hasSection=false. Known warheads (sample): {} ... total={}",
              inQuotes(name), sample, known.size());
  }
  return nullptr;
}

const WarheadRules& Rules::getWarhead(std::string_view name) const {
  const WarheadRules* record = findWarhead(name);
  if (!record) throw RulesError("Unknown warhead " + std::string(name));
  return *record;
}

const ProjectileRules& Rules::getProjectile(std::string_view name) const {
  if (const std::unique_ptr<ProjectileRules>* cached = cachedProjectileRules_.find(name)) return **cached;
  const IniSection* section = ini_.getSection(name);
  if (!section) {
    log::debug("Rules", "Projectile {} has no ini section; using defaults", inQuotes(name));
    // Unlike a weapon, a projectile without a section is no error. The section created for it
    // stays in ini_, so later lookups of that section name will find it.
    section = &ini_.getOrCreateSection(name);
  }
  return *cachedProjectileRules_.insert(std::string(name), std::make_unique<ProjectileRules>(*section))
              .first->get();
}

const std::string& Rules::getOverlayName(int id) const {
  const std::string* name = overlayTypes.nameOf(id);
  if (!name) throw RulesError("Invalid overlay id " + std::to_string(id));
  return *name;
}

bool Rules::hasOverlayId(int id) const {
  return overlayTypes.nameOf(id) != nullptr;
}

int Rules::getOverlayId(std::string_view name) const {
  std::optional<int> id = overlayTypes.find(name);
  if (!id) throw RulesError("Invalid overlay name " + std::string(name));
  return *id;
}

const OverlayRules& Rules::getOverlay(std::string_view name) const {
  // Having an id is not enough: an overlay that is listed but has no section passes hasOverlayId
  // and still throws here.
  const OverlayRules* record = findRecord(overlayRules, name);
  if (!record) throw RulesError("Missing rules for overlay " + inQuotes(name));
  return *record;
}

std::optional<std::string> Rules::getAnimationName(int id) const {
  const std::string* name = animationTypes.nameOf(id);
  // An unknown id gives an empty result instead of an exception, unlike getOverlayName.
  if (!name) return std::nullopt;
  return *name;
}

const CountryRules& Rules::getCountry(std::string_view name) const {
  const CountryRules* record = findRecord(countryRules, text::trim(name));
  if (!record) throw RulesError("Unknown country " + std::string(name));
  return *record;
}

std::vector<const CountryRules*> Rules::getMultiplayerCountries() const {
  std::vector<const CountryRules*> countries;
  for (const auto& [name, country] : countryRules) {
    if (country->isMultiplayer()) countries.push_back(country.get());
  }
  // The sort must be stable because listIndex starts out as 100 for a country and ties are
  // therefore likely. List indices 100, 5, 100 put the second country first and leave the other
  // two in map order, which std::sort would not promise.
  std::stable_sort(countries.begin(), countries.end(),
                   [](const CountryRules* a, const CountryRules* b) { return a->listIndex < b->listIndex; });
  return countries;
}

const CountryRules& Rules::getCountryByMultiplayerIndex(double index) const {
  std::vector<const CountryRules*> countries = getMultiplayerCountries();
  // The index is a position in the sorted list above, not a country's order or network index.
  // Negative, fractional, NaN and too large values are all refused before the cast.
  if (!(index >= 0) || !num::isInteger(index) || index >= static_cast<double>(countries.size())) {
    throw RangeError("Multiplayer country index " + inQuotes(num::numberToString(index)) +
                     " is out of range");
  }
  return *countries[static_cast<size_t>(index)];
}

const std::string& Rules::getCountryIdByMultiplayerIndex(double index) const {
  // The returned reference points into the country record owned by this object, so it outlives the
  // temporary list used to find it.
  return getCountryByMultiplayerIndex(index).id;
}

const CountryRules& Rules::getNeutralCountry() const {
  for (const auto& [name, country] : countryRules) {
    // Any of the three fields is enough, so a country named civilian qualifies even if it belongs
    // to another side. The first match in map order is returned.
    if (text::equalsIgnoreCase(country->sideId, "civilian") ||
        text::equalsIgnoreCase(country->id, "civilian") ||
        text::equalsIgnoreCase(country->name, "civilian")) {
      return *country;
    }
  }
  throw RulesError("Missing neutral country. No country found with Civilian side");
}

std::vector<std::pair<std::string, Color>> Rules::getMultiplayerColors() const {
  // The qualification is needed: inside the class the plain name would find this member, which
  // takes no arguments, and not the free function.
  return veldrun::getMultiplayerColors(colors);
}

const LandRules& Rules::getLandRules(LandType land) const {
  auto it = landRules_.find(land);
  if (it != landRules_.end()) return *it->second;
  // A land type without a section gets one created in ini_, so this lookup has no failure case of
  // its own. The result is cached by land type.
  const IniSection& section = ini_.getOrCreateSection(landSectionName(land));
  return *landRules_.emplace(land, std::make_unique<LandRules>(land, section)).first->second;
}

const TiberiumRules& Rules::getTiberium(int id) const {
  const std::string* name = tiberiumTypes.nameOf(id);
  const TiberiumRules* record = name ? findRecord(tiberiumRules, *name) : nullptr;
  if (!record) throw RulesError("Unknown tiberium type " + std::to_string(id));
  return *record;
}

const SuperWeaponRules& Rules::getSuperWeapon(std::string_view name) const {
  const SuperWeaponRules* record = findRecord(superWeaponRules, name);
  if (!record) throw RulesError("Unknown superweapon type " + inQuotes(name));
  return *record;
}

const SuperWeaponRules& Rules::getSuperWeaponByIndex(int index) const {
  const std::string* name = superWeaponTypes.nameOf(index);
  if (!name) throw RangeError("Unknown superweapon type " + inQuotes(std::to_string(index)));
  return getSuperWeapon(*name);
}

int Rules::getSuperWeaponActivationId(std::string_view name) const {
  return getSuperWeapon(name).index;
}

bool Rules::ensureMapObjectDefaults(std::string_view name, ObjectType type) {
  // Only terrain and the four techno kinds can be completed this way. For other kinds, and for
  // names not in the type list, the result is false and nothing is changed; true means that a
  // record exists on return.
  const TypeRegistry* registry = type == ObjectType::Terrain ? &terrainTypes : technoRegistry(type);
  if (!registry) return false;
  std::optional<int> index = registry->find(name);
  if (!index) return false;
  if (hasObject(name, type)) return true;
  IniSection& section = ini_.getOrCreateSection(name);
  // Each default is written only where the key is absent, so values already in the section are
  // kept.
  if (!section.has("Strength")) section.set("Strength", std::string("400"));
  if (!section.has("TechLevel")) section.set("TechLevel", std::string("-1"));
  if (!section.has("Insignificant")) section.set("Insignificant", std::string("yes"));
  // Takes the name as spelled in the type list and not as passed in. The section must have been
  // created by now, since buildObjectRecord builds nothing without one.
  buildObjectRecord(type, *registry->nameOf(*index), *index);
  return true;
}

std::optional<TechLevelKey> Rules::resolveTechLevelIdentity(std::string_view name) const {
  std::optional<TechLevelKey> found;
  for (ObjectType type :
       {ObjectType::Building, ObjectType::Infantry, ObjectType::Vehicle, ObjectType::Aircraft}) {
    std::optional<int> id = technoRegistry(type)->find(name);
    if (!id) continue;
    // The loop goes through all four lists even after a hit, because a name found in two of them
    // would make the override's target unclear. The lists are searched and not the records, so a
    // type without a section resolves too.
    if (found) throw RulesError("Ambiguous object type identifier: " + std::string(name));
    found = TechLevelKey{type, *technoRegistry(type)->nameOf(*id)};
  }
  return found;
}

void Rules::setObjectTechLevelOverride(std::string_view name, double level) {
  if (text::trim(name).empty()) throw RulesError("Invalid object type identifier");
  // Resolving first means that the override is stored under the listed spelling and the right
  // kind, whatever case or outer spaces the caller used.
  std::optional<TechLevelKey> key = resolveTechLevelIdentity(text::trim(name));
  if (!key) throw RulesError("Unknown object type identifier: " + std::string(name));
  techLevelOverrides_.set(*key, level);
}

std::optional<double> Rules::getObjectTechLevelOverride(std::string_view name, ObjectType type) const {
  return techLevelOverrides_.get(type, name);
}

double Rules::getEffectiveObjectTechLevel(const TechnoRules& record) const {
  // An override takes precedence over the record's own tech level, which is never altered and
  // applies again when no override is set.
  return getObjectTechLevelOverride(record.name, record.type).value_or(record.techLevel);
}

void Rules::restoreObjectTechLevelOverrideState(const nlohmann::json& state, bool strict) {
  // Names in the saved state go through the same resolver as in setObjectTechLevelOverride, so one
  // that occurs in two type lists throws here too.
  techLevelOverrides_.restore(
      state, [this](std::string_view name) { return resolveTechLevelIdentity(name); }, strict);
}

void Rules::validateObjectTechLevelOverrideState(const nlohmann::json& state, bool strict) const {
  // Uses the same resolver as the restore above but is static and const, so the current overrides
  // stay untouched whatever the outcome.
  TechLevelOverrides::validate(
      state, [this](std::string_view name) { return resolveTechLevelIdentity(name); }, strict);
}

std::vector<const TechnoRules*> Rules::allTechnos() const {
  std::vector<const TechnoRules*> technos;
  // Building, infantry, vehicle, aircraft is also the order of getTechnoByIndex, but positions can
  // differ: names without a record are absent here, while they still count there. The pointers
  // remain owned by the record maps.
  for (const RecordMap<TechnoRules>* records :
       {&buildingRules, &infantryRules, &vehicleRules, &aircraftRules}) {
    for (const auto& [name, techno] : *records) technos.push_back(techno.get());
  }
  return technos;
}

}  // namespace veldrun::rules
