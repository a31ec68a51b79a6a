// The extension groups a techno record may carry. Each is read only when
// its section uses one of the group's keys (unless marked always present),
// so content without them costs nothing and keeps the unextended behaviour.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_section.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

// The functions below take GeneralRules only by reference, so this declaration is enough and
// including the header does not pull in its definition.
struct GeneralRules;

// A value per rank: rookie, veteran, elite.
using PerRank = std::array<double, 3>;
// Rank 0 rookie, 1 veteran, 2 and above elite.
double forRank(const PerRank& values, int rank);

struct AresSpotlight {
  bool enabled = false;
  double startHeight = 430;
  double distance = 1024;
  std::string attachedTo = "body";
  bool disableRed = false;
  bool disableGreen = false;
  bool disableBlue = false;
  bool disableColor = false;
};

struct PassengerExtension {
  std::vector<std::string> allowedTypes;
  std::vector<std::string> disallowedTypes;
  bool bySize = true;
  bool infantryAbsorb = false;
  bool unitAbsorb = false;
  bool noManualUnload = false;
  bool noManualEnter = false;
  bool promoteIncludePassengers = false;
  std::vector<std::string> initialPayloadTypes;
  // Parallel to initialPayloadTypes: entry i here belongs to entry i there, so the two lists must
  // be edited together.
  std::vector<int64_t> initialPayloadCounts;  // one per type
};

// Every value in this group is optional and has no default here, so code that uses it can tell a
// key that was left out from one set to 0, false or an empty name, and has to supply its own
// fallback.
struct AresAntaresType {
  struct Cursor {
    std::optional<std::string> move, noMove, deploy, noDeploy, enter, noEnter;
  } cursor;
  struct BuildTime {
    std::optional<double> speed, cost, lowPowerPenalty, minLowPower, maxLowPower, multipleFactory;
  } buildTime;
  struct Convert {
    std::optional<std::string> deploy, water, land, script;
  } convert;
  struct Harvester {
    std::optional<double> longScan, shortScan, tooFarDistance;
  } harvester;
  struct Smoke {
    std::optional<std::string> anim;
    std::optional<double> chanceRed, chanceDead;
  } smoke;
  std::optional<bool> refineryUseStorage;
  std::optional<int> deployDir;
  std::optional<std::string> fakeOf;
  std::optional<double> radialIndicatorRadius;
  std::optional<double> gapRadiusInCells;
  std::optional<double> superGapRadiusInCells;
};

struct PrismForwarding {
  // Kept as text and compared exactly by forwards() and attacks(), so the stored spelling must be
  // lower case. Any other text makes both return false, the same as "no".
  std::string mode = "no";  // "yes", "no", "forward" or "attack"
  std::vector<std::string> targets;
  std::string supportWeapon;
  std::string eliteSupportWeapon;
  int64_t maxFeeds = 0;
  int64_t maxChainLength = 1;
  int64_t maxNetworkSize = 0;
  double supportModifier = 1;
  double damageAdd = 0;
  double myHeight = 0;
  bool toAllies = false;
  bool breakSupport = false;
  double chargeDelay = 1;
  double intensity = -2;

  // "yes" stands for both abilities, so it satisfies this test and attacks(), while "forward"
  // satisfies only this one and "attack" only the other.
  bool forwards() const { return mode == "yes" || mode == "forward"; }
  bool attacks() const { return mode == "yes" || mode == "attack"; }
};

struct AresTechno {
  std::optional<std::string> parachuteAnim;
  struct Ifv {
    int64_t ifvMode = 0;
    // A map, so the indexes may have gaps. Look entries up with find or count: operator[] on a
    // missing index would insert a 0 that then looks like a configured value.
    std::map<int64_t, int64_t> weaponTurretIndexes;
    std::map<int64_t, std::string> weaponUiNames;
    std::string voiceIfvRepair;
  } ifv;
  struct PoweredBy {
    std::vector<std::string> providers;
    std::string relation = "any";
  } poweredBy;
  struct ManualControl {
    bool noManualFire = false;
    bool noSelfGuardArea = false;
  } manualControl;
};

// Used twice by AresUrbanCombat, once for the destroyed case and once for the intact one, each
// with its own target, owner and strength.
struct AresRubble {
  std::string target;
  bool remove = false;
  std::string owner = "default";  // civilian, special, neutral or default
  int64_t strength = 0;
  std::string animation;
};

struct AresUrbanCombat {
  double passThrough = 0;
  double fatalRate = 0;
  double damageMultiplier = 1;
  bool bunkerRaidable = false;
  std::string isTrench;
  std::vector<std::string> canBeOccupiedBy;
  // An empty optional differs from a rubble whose fields are all at their defaults, so test for
  // presence before reading target or remove.
  std::optional<AresRubble> rubbleDestroyed;
  std::optional<AresRubble> rubbleIntact;
};

// Also carried by warheads.
struct AresAttachEffect {
  std::string animation;
  int64_t duration = 0;
  // The four multipliers start at 1, which leaves a product unchanged, so an effect that changes
  // one of them stays neutral in the other three.
  double speedMultiplier = 1;
  double armorMultiplier = 1;
  double firepowerMultiplier = 1;
  double rofMultiplier = 1;
  bool cloakable = false;
  bool forceDecloak = false;
  bool discardOnEntry = false;
  bool penetratesIronCurtain = false;
  int64_t delay = 0;
  int64_t initialDelay = 0;
  bool cumulative = false;
  bool animResetOnReapply = false;
  bool temporalHidesAnim = false;
  // A vector of pairs rather than a map, so entries keep their order and a repeated name is not
  // merged.
  std::vector<std::pair<std::string, std::string>> extensionEntries;
};

struct AresChronoshift {
  bool allow = true;
  bool isVehicle = false;
  bool crushable = true;
};

struct AresCustomMissile {
  bool custom = false;
  std::optional<double> pauseFrames, tiltFrames, pitchInitial, pitchFinal;
  std::optional<double> turnRate, raiseRate, acceleration, altitude, bodyLength;
  std::optional<double> damage, eliteDamage;
  bool lazyCurve = false;
  std::optional<std::string> warhead, eliteWarhead, weapon, eliteWeapon;
  // Unlike the other optionals of this struct, this one and trailerAnim start out holding a value.
  // A default-constructed missile therefore has both animations, and having none takes an explicit
  // reset.
  std::optional<std::string> takeOffAnim = "V3TAKOFF";
  std::optional<std::string> trailerAnim = "V3TRAIL";
  double trailerSeparation = 3;
};

struct AresBounty {
  bool enabled = false;
  // Three states: unset, on and off. Testing the optional itself asks whether it was set, not
  // whether it is on.
  std::optional<bool> display;
  double value = 0;
  // The ranks are three named fields here, not a PerRank, so forRank cannot take them directly and
  // valueForRank is the way to pick one.
  double rookieValue = 0;
  double veteranValue = 0;
  double eliteValue = 0;

  double valueForRank(int rank) const;
};

struct AresVeterancy {
  bool fromPassengers = true;
  bool fromAirstrike = false;
  bool promotePassengers = false;
  double passengerModifier = 1;
  double airstrikeModifier = 1;
  // Starts at 0 where spawnModifier starts at 1: as a factor, 0 contributes nothing while 1 passes
  // the full amount. The two mind-control modifiers are split in the same way.
  double spawnOwnerModifier = 0;
  double spawnModifier = 1;
  double mindControlSelfModifier = 0;
  double mindControlVictimModifier = 1;
};

struct AresInsignia {
  std::string rookie, veteran, elite;
  // A frame counted from 0 can never be -1, so the default stays distinct from a choice of frame
  // 0.
  int64_t rookieFrame = -1, veteranFrame = -1, eliteFrame = -1;
  bool showEnemy = true;
};

struct AresChronoPrisonTechno {
  bool passengerTurret = false;
  bool immuneToAbduction = false;
};

struct SpyEffect {
  bool custom = false;
  bool resetRadar = false;
  bool revealRadar = false;
  bool resetSuperweapons = false;
  bool unitVeterancy = false;
  bool revealProduction = false;
  bool undoReverseEngineer = false;
  int64_t powerOutageDuration = 0;
  int64_t stolenMoneyAmount = 0;
  double stolenMoneyPercentage = 0;
  int64_t stolenTechIndex = 0;
  // Needed because stolenTechIndex defaults to 0, which is also a possible index; the number alone
  // cannot show whether one was given.
  bool stolenTechIndexSet = false;
};

struct AresAcademy {
  std::vector<std::string> types;
  std::vector<std::string> ignore;
  double infantry = 0, aircraft = 0, vehicle = 0, building = 0;
  bool isAcademy = false;
};

// Both are optional so that effectiveDegrade can tell a building with its own figures from one
// that falls back to the general rules.
struct AresDegrade {
  std::optional<int64_t> amount;
  std::optional<double> percentage;
};

struct AresBuilding {
  std::optional<std::pair<int64_t, int64_t>> dockUnloadCell;
  int64_t dockUnloadFacing = 8;
  int64_t solidLevel = 1;
  bool cloningFacility = false;
  bool factoryExplicitOnly = false;
  std::string gateUpSound, gateDownSound;
  bool isPassable = false;
  std::string lostEvaEvent;
  std::string messageCapture, messageLost;
  std::string fake;
  bool produceCashDisplay = false;
  std::string cursorSpy;
  bool tunnel = false;
  std::vector<int64_t> aiBuildCounts, aiExtraCounts;

  // From here to isDesolatorRadDependant the fields are optional, so an explicit "no" or 0 is not
  // confused with a key that is absent.
  std::optional<bool> immuneToSaboteurs;
  std::optional<double> buildupTime;
  std::optional<double> sellTime;
  std::optional<bool> massSelectable;
  std::optional<bool> unitSell;
  std::optional<bool> engineerRepairable;
  std::optional<bool> aiInnerBase;
  std::optional<bool> aiBaseNormal;
  // An empty list that is present differs from no list at all, so check has_value() before looking
  // at the size.
  std::optional<std::vector<std::string>> prerequisiteOverride;
  std::optional<bool> isDesolatorRadDependant;

  AresAcademy academy;
  AresDegrade degrade;
};

// One nested struct per family of keys. readAresUnit starts from a default-constructed value, so
// the initialisers below are what a field holds when its key is absent; changing one changes every
// section that has the group but not that key.
struct AresUnit {
  struct SelfHealing {
    double rate = 0;
    // readAresUnit always overwrites amount and max, using its own fallback of 1, so a new default
    // here has no effect on read sections unless the fallback there changes too.
    PerRank amount{1, 1, 1};
    PerRank max{1, 1, 1};
    double combatDelay = 0;
  } selfHealing;
  struct Cloak {
    std::string cloakSound, decloakSound;
    bool powered = false;
    bool deployed = false;
    bool allowed = true;
    double stages = 0;
  } cloak;
  struct FallRate {
    double parachute = 1;
    double noParachute = 1;
    double parachuteMax = 0;
    double noParachuteMax = 0;
  } fallRate;
  struct Tiberium {
    std::optional<bool> proof;
    std::optional<bool> remains;
    bool spill = false;
    bool transmogrify = false;
  } tiberium;
  struct Carryall {
    std::optional<bool> allowed;
    double sizeLimit = 0;
  } carryall;
  struct Clone {
    bool cloneable = true;
    std::vector<std::string> clonedAt;
    std::optional<std::string> clonedAs;
  } clone;
  struct Crash {
    std::optional<bool> crashable;
    bool crashSpin = true;
    // A whole number and never negative once read: positiveTruncated drops the fraction and turns
    // anything not above 0 into 0.
    double airRate = 0;
  } crash;
  struct Other {
    bool civilianEnemy = false;
    std::optional<std::string> groupAs;
    std::string enemyUiName;
    // Held in degrees per tick, not in the unit of the TurretROT key; the conversion happens once,
    // while reading.
    double turretRot = 0;
    // As the multiplier m of factoryPlantCost, 1 applies the country's factor as it is. With cost
    // 1000 and c = 0.75, m = 1 gives 750, m = 2 gives 500 and m = 0 gives the full 1000.
    double factoryPlantMultiplier = 1;
    bool isBomb = false;
    bool saboteur = false;
  } other;
  struct PassiveAcquire {
    // Both fields can be set through either of two key spellings; readAresUnit decides which one
    // counts.
    bool guard = true;
    bool cloak = true;
  } passiveAcquire;
  struct Reload {
    double rate = 0;
    double reloadAmount = 1;
    double emptyReloadAmount = 0;
    double noAmmoAmount = 0;
    // No weapon index counted from 0 equals -1, so the default stays distinct from weapon 0.
    double noAmmoWeapon = -1;
  } reload;
  struct Crush {
    bool aggressive = true;
    // As with the healing values, the reader replaces this using its own fallback, here 0 for each
    // rank.
    PerRank damage{0, 0, 0};
    std::optional<std::string> warhead;
  } crush;
  struct Berserk {
    // Starts at 0, not at the neutral 1 of factoryPlantMultiplier, so using it as a plain factor
    // without checking for 0 would wipe out the product.
    double rofMultiplier = 0;
    bool immune = false;
  } berserk;
  double assaulterLevel = 0;
};

struct AresSelfHealGrant {
  bool infantryGainSelfHeal = false;
  bool unitsGainSelfHeal = false;
  double infantrySelfHealRate = 0;
  double unitsSelfHealRate = 0;
};

// The raw damage-particle keys; present only when the section names one.
struct AresDamageParticles {
  std::optional<bool> damageSparks;
  std::vector<std::string> damageSmokeParticleSystems;
  std::vector<std::string> damageSparksParticleSystems;
};

// The optional groups, as bits of a set.
enum ExtensionGroup : uint32_t {
  // Each group owns a single bit, so sets are joined with | and tested with &. A section with
  // bounty and unit keys gives 256 + 4096 = 4352.
  kSpotlightGroup = 1u << 0,
  kPassengerGroup = 1u << 1,
  kAntaresGroup = 1u << 2,
  kAresTechnoGroup = 1u << 3,
  kUrbanCombatGroup = 1u << 4,
  kAttachEffectGroup = 1u << 5,
  kChronoshiftGroup = 1u << 6,
  kCustomMissileGroup = 1u << 7,
  kBountyGroup = 1u << 8,
  kVeterancyGroup = 1u << 9,
  kInsigniaGroup = 1u << 10,
  kChronoPrisonGroup = 1u << 11,
  kUnitGroup = 1u << 12,
  kSelfHealGrantGroup = 1u << 13,
  // The highest bit in use. A new group takes 1u << 15, and the 32-bit type leaves room up to bit
  // 31.
  kDamageParticlesGroup = 1u << 14,
};
// The groups whose switch-on keys the section holds, in one pass over it.
uint32_t presentExtensionGroups(const IniSection& section);
// The switch-on keys of the groups read in other files.
std::vector<std::string_view> unitGroupKeys();
// The views do not own their text, so the keys behind them must outlive the returned vector.
std::vector<std::string_view> selfHealGrantKeys();
std::vector<std::string_view> damageParticleKeys();

// The readers; each returns nothing when the section has none of its keys.
std::optional<AresSpotlight> readSpotlight(const IniSection& section);
std::optional<PassengerExtension> readPassengerExtension(const IniSection& section);
std::optional<AresAntaresType> readAntaresType(const IniSection& section);
std::optional<AresTechno> readAresTechno(const IniSection& section);
std::optional<AresUrbanCombat> readUrbanCombat(const IniSection& section);
std::optional<AresAttachEffect> readAttachEffect(const IniSection& section);
std::optional<AresChronoshift> readChronoshift(const IniSection& section);
std::optional<AresCustomMissile> readCustomMissile(const IniSection& section);
std::optional<AresBounty> readBounty(const IniSection& section);
std::optional<AresVeterancy> readVeterancy(const IniSection& section);
// The only reader with an optional result that needs something from outside the section, so the
// caller must have enemyInsignia settled before calling it.
std::optional<AresInsignia> readInsignia(const IniSection& section, bool enemyInsignia);
std::optional<AresChronoPrisonTechno> readChronoPrisonTechno(const IniSection& section);
// Returns a plain value, as readAresBuilding does: these two groups exist for every section and
// have no bit in ExtensionGroup, so there is no presence to test.
SpyEffect readSpyEffect(const IniSection& section);
AresBuilding readAresBuilding(const IniSection& section);
std::optional<AresUnit> readAresUnit(const IniSection& section);
std::optional<AresSelfHealGrant> readSelfHealGrant(const IniSection& section);
std::optional<AresDamageParticles> readDamageParticles(const IniSection& section);
// Every field always present.
PrismForwarding readPrismForwarding(const IniSection& section, ObjectType type, const GeneralRules& general);

// Every field of a group, for dumps.
nlohmann::json spotlightJson(const AresSpotlight& group);
nlohmann::json passengerExtensionJson(const PassengerExtension& group);
nlohmann::json antaresTypeJson(const AresAntaresType& group);
nlohmann::json prismForwardingJson(const PrismForwarding& group);
nlohmann::json aresTechnoJson(const AresTechno& group);
nlohmann::json urbanCombatJson(const AresUrbanCombat& group);
nlohmann::json attachEffectJson(const AresAttachEffect& group);
nlohmann::json chronoshiftJson(const AresChronoshift& group);
nlohmann::json customMissileJson(const AresCustomMissile& group);
nlohmann::json bountyJson(const AresBounty& group);
nlohmann::json veterancyJson(const AresVeterancy& group);
nlohmann::json insigniaJson(const AresInsignia& group);
nlohmann::json chronoPrisonTechnoJson(const AresChronoPrisonTechno& group);
nlohmann::json spyEffectJson(const SpyEffect& group);
nlohmann::json aresBuildingJson(const AresBuilding& group);
nlohmann::json aresUnitJson(const AresUnit& group);
nlohmann::json selfHealGrantJson(const AresSelfHealGrant& group);
nlohmann::json damageParticlesJson(const AresDamageParticles& group);

struct TechnoRules;
struct DegradeRules;

// A building's degrading: its own `Degrade.Amount`, else the general amount
// for consumers (a building that sets `Power`) or for the others; nothing
// while degrading is off. The percentage is its own, else the general one
// when that is not 0.
struct EffectiveDegrade {
  // The initial state, 0 with no percentage, is also the "nothing" result for when degrading is
  // off.
  int64_t amount = 0;
  std::optional<double> percentage;
};
EffectiveDegrade effectiveDegrade(const TechnoRules& building, const DegradeRules& rules);

// Whom a building lets heal: its own grant, or the general rules' lists that
// name it; the rates are its own, else the general ones.
AresSelfHealGrant effectiveSelfHealGrant(const TechnoRules& building, const GeneralRules& general);

// The factory-plant cost: floor(cost * (1 - (1 - c) * m)), at least 0.
double factoryPlantCost(double cost, double multiplier, double countryCostMultiplier);

}  // namespace veldrun::rules
