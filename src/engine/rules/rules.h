// The rules database of one match: built from the combined rules INI, it
// holds the type registries (internal ids follow list order), the global
// records, every object record, lazily built weapon, warhead, projectile and
// land records, and the lookups the rest of the engine uses.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/formats/palette/color.h"
#include "engine/rules/ares/particles.h"
#include "engine/rules/combat/armor_registry.h"
#include "engine/rules/combat/colour_rule.h"
#include "engine/rules/combat/projectile_rules.h"
#include "engine/rules/combat/warhead_rules.h"
#include "engine/rules/combat/weapon_rules.h"
#include "engine/rules/global/general_rules.h"
#include "engine/rules/global/global_records.h"
#include "engine/rules/global/superweapon_rules.h"
#include "engine/rules/objects/land_rules.h"
#include "engine/rules/objects/object_rules.h"
#include "engine/rules/objects/techno_rules.h"
#include "engine/rules/players/countries.h"
#include "engine/rules/players/side_registry.h"
#include "engine/rules/rules_errors.h"
#include "engine/rules/tech_level_overrides.h"
#include "engine/rules/type_registry.h"

namespace veldrun::rules {

// Records by name; the records never move once built.
template <class Record>
using RecordMap = CaseInsensitiveMap<std::unique_ptr<Record>>;

class Rules {
 public:
  // Builds every registry and record; throws RulesError for missing required
  // sections and the other load failures.
  explicit Rules(IniFile ini);
  Rules(const Rules&) = delete;
  Rules& operator=(const Rules&) = delete;

  // The combined INI (lookups may add sections to it).
  IniFile& getIni() { return ini_; }
  const IniFile& getIni() const { return ini_; }

  // Registries.
  TypeRegistry buildingTypes, infantryTypes, vehicleTypes, aircraftTypes, terrainTypes, smudgeTypes;
  TypeRegistry animationTypes, voxelAnimTypes, overlayTypes, warheadTypes, tiberiumTypes, superWeaponTypes;
  TypeRegistry weaponTypes;
  CaseInsensitiveSet animationNames;
  std::map<int64_t, std::string> countryTypes;        // key number → name
  CaseInsensitiveMap<int64_t> countryNetworkIndices;  // name → key number

  // Global records.
  GeneralRules general;
  AudioVisualRules audioVisual;
  CombatDamageRules combatDamage;
  RadiationRules radiation;
  AiRules ai;
  CrateRules crateRules;
  ElevationModel elevationModel;
  MultiplayerDialogSettings mpDialogSettings;
  std::vector<std::pair<std::string, std::string>> powerups;  // [Powerups] entries
  CaseInsensitiveMap<Color> colors;

  ArmorRegistry armorRegistry;
  SideRegistry sideRegistry;
  ParticleCatalogue particles;

  // Records by name.
  RecordMap<TechnoRules> buildingRules, infantryRules, vehicleRules, aircraftRules;
  RecordMap<TerrainRules> terrainRules;
  RecordMap<OverlayRules> overlayRules;
  RecordMap<SmudgeRules> smudgeRules;
  RecordMap<VoxelAnimRules> voxelAnimRules;
  RecordMap<CountryRules> countryRules;
  RecordMap<TiberiumRules> tiberiumRules;
  RecordMap<SuperWeaponRules> superWeaponRules;

  // Lookups.
  bool hasObject(std::string_view name, ObjectType type) const;
  const ObjectRules& getObject(std::string_view name, ObjectType type) const;
  const TechnoRules& getTechnoByInternalId(int id, ObjectType type) const;
  const TechnoRules& getTechnoByIndex(double index) const;
  const TechnoRules& getBuilding(std::string_view name) const;
  const WeaponRules& getWeapon(std::string_view name) const;
  const WeaponRules& getWeaponByInternalId(int id) const;
  const WarheadRules& getWarhead(std::string_view name) const;
  // The warhead, or nothing for a name without section (reported once).
  const WarheadRules* findWarhead(std::string_view name) const;
  const ProjectileRules& getProjectile(std::string_view name) const;
  const std::string& getOverlayName(int id) const;
  bool hasOverlayId(int id) const;
  int getOverlayId(std::string_view name) const;
  const OverlayRules& getOverlay(std::string_view name) const;
  std::optional<std::string> getAnimationName(int id) const;
  const CountryRules& getCountry(std::string_view name) const;
  std::vector<const CountryRules*> getMultiplayerCountries() const;
  const CountryRules& getCountryByMultiplayerIndex(double index) const;
  const std::string& getCountryIdByMultiplayerIndex(double index) const;
  const CountryRules& getNeutralCountry() const;
  std::vector<std::pair<std::string, Color>> getMultiplayerColors() const;
  const LandRules& getLandRules(LandType land) const;
  const TiberiumRules& getTiberium(int id) const;
  const SuperWeaponRules& getSuperWeapon(std::string_view name) const;
  const SuperWeaponRules& getSuperWeaponByIndex(int index) const;
  int getSuperWeaponActivationId(std::string_view name) const;

  // A map's special flag: every unit starts as a veteran.
  void applySpecialFlags(bool initialVeteran) { general.veteran.initialVeteran = initialVeteran; }
  // For a listed building, infantry, vehicle, aircraft or terrain type without
  // section: creates the section with defaults and the record; false if the
  // name is in no registry.
  bool ensureMapObjectDefaults(std::string_view name, ObjectType type);

  // Tech levels set during the match.
  void setObjectTechLevelOverride(std::string_view name, double level);
  std::optional<double> getObjectTechLevelOverride(std::string_view name, ObjectType type) const;
  double getEffectiveObjectTechLevel(const TechnoRules& record) const;
  nlohmann::json captureObjectTechLevelOverrideState() const { return techLevelOverrides_.capture(); }
  void restoreObjectTechLevelOverrideState(const nlohmann::json& state, bool strict);
  void validateObjectTechLevelOverrideState(const nlohmann::json& state, bool strict) const;
  uint32_t getObjectTechLevelOverrideHash() const { return techLevelOverrides_.hash(); }

  // Every techno record (buildings, infantry, vehicles, aircraft), each in registry order.
  std::vector<const TechnoRules*> allTechnos() const;
  const CaseInsensitiveMap<std::unique_ptr<WeaponRules>>& cachedWeapons() const { return cachedWeaponRules_; }

 private:
  void readGlobalRecords();
  void readTypeLists();
  void buildObjectRecords();
  void readCountries();
  void readEconomyRecords();
  void buildWeaponList();
  void applyFakeCosts();
  const TypeRegistry* technoRegistry(ObjectType type) const;
  RecordMap<TechnoRules>* technoRecords(ObjectType type);
  const RecordMap<TechnoRules>* technoRecords(ObjectType type) const;
  const ObjectRules* findObject(std::string_view name, ObjectType type) const;
  void buildObjectRecord(ObjectType type, const std::string& name, int index);
  std::optional<TechLevelKey> resolveTechLevelIdentity(std::string_view name) const;
  const IniSection& requiredSection(std::string_view name) const;

  mutable IniFile ini_;
  TechnoRules::Context technoContext() const { return {general, armorRegistry, sideRegistry, particles}; }

  // Built on first use.
  mutable CaseInsensitiveMap<std::unique_ptr<WeaponRules>> cachedWeaponRules_;
  mutable CaseInsensitiveMap<std::unique_ptr<WarheadRules>> warheadRules_;
  mutable CaseInsensitiveMap<std::unique_ptr<ProjectileRules>> cachedProjectileRules_;
  mutable std::map<LandType, std::unique_ptr<LandRules>> landRules_;
  mutable CaseInsensitiveSet reportedWarheads_;

  TechLevelOverrides techLevelOverrides_;
};

}  // namespace veldrun::rules
