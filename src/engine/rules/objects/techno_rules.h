// The record of buildings, infantry, vehicles and aircraft ("technos"): every
// key of their rules sections with its default and conversion, the
// locomotor and speed chain, prerequisites and the extension groups.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/rules/ares/techno_groups.h"
#include "engine/rules/objects/object_rules.h"

namespace veldrun::rules {

// Gathers what one techno section of the rules says into a single flat record that later code
// reads directly. The declared constructor takes the section together with a context of lookup
// tables, so names can be turned into numbers while the record is being built. The in-class
// initializers are the values a member keeps when construction leaves it alone, and std::optional
// marks the members where unset must stay distinct from a written value. Small const queries then
// answer ownership, availability and weapon slots from the stored lists and maps, and toJson turns
// the record into JSON.
class SideRegistry;
// Forward declarations are enough here because this header uses both types by reference only, in
// Context. Storing one by value would need its full definition.
struct ParticleCatalogue;

// A point in world leptons.
struct WorldOffset {
  double x = 0, y = 0, z = 0;
};

// A damage particle system named by a techno, resolved against the catalogue.
struct DamageParticleSystem {
  // Kept beside the index so that an entry that did not resolve can still be identified by name.
  std::string name;
  // Test for -1 before using this as a subscript. It is meaningful only against the catalogue that
  // produced it.
  int systemIndex = -1;  // -1 when the catalogue does not know it
};

// One type serves all four kinds of techno, so a record also carries fields that do not concern
// its kind, at their defaults. For a plain bool, number or string, a key written with the default
// value looks the same as a key left out.
struct TechnoRules : ObjectRules {
  // Identity, ownership and tech
  std::vector<std::string> owner;
  std::string aiBasePlanningSide;
  // Starts at -1, so a record with no side resolved is not mistaken for one that has id 0.
  double aiBasePlanningSideId = -1;
  std::vector<std::string> requiredHouses;
  // Checked together with requiredHouses by isAvailableTo. A country named in both lists is
  // refused, because being required does not cancel being forbidden.
  std::vector<std::string> forbiddenHouses;
  bool requiresStolenAlliedTech = false;
  bool requiresStolenSovietTech = false;
  bool requiresStolenThirdTech = false;
  // Numeric settings in this record are mostly doubles, even those that hold counts or slot
  // numbers, so convert them before indexing with them.
  double techLevel = -1;
  double cost = 0;
  double effectiveCost = 0;
  double points = 0;
  double power = 0;
  bool powered = false;
  bool poweredUnit = false;
  std::string powersUnit;

  // Drivers, hijackers and promotion
  std::vector<std::string> operatorTypes;  // `Operator` without _ANY_
  // Must be read along with operatorTypes. `Operator=_ANY_` alone leaves that list empty, so an
  // empty list by itself does not mean that no operator was asked for.
  bool operatorAny = false;
  bool protectedDriver = false;
  // Unset and 0 are different states here, so check that a value is present before comparing
  // health with it.
  std::optional<double> protectedDriverMinHealth;
  bool canDrive = false;
  bool canBeDriven = true;
  bool vehicleThief = false;
  bool hijackerAllowed = true;
  bool hijackerBreakMindControl = true;
  bool hijackerOneTime = false;
  double hijackerKillPilots = 0;
  std::string hijackerEnterSound;
  std::string hijackerLeaveSound;
  std::string promoteVeteranSound;
  std::string promoteEliteSound;
  std::optional<double> promoteVeteranFlash;
  std::optional<double> promoteEliteFlash;
  std::string evaVeteranPromoted;
  std::string evaElitePromoted;

  // Production and economy
  bool factoryOwnersHasAllPlans = false;
  bool factoryOwnersPermanent = false;
  bool secretLab = false;
  bool reverseEngineersVictims = false;
  bool canBeReversed = true;
  bool keepAlive = false;
  std::string reversedAs;
  double soylent = 0;
  bool crateGoodie = false;
  BuildCat buildCat = BuildCat::Combat;
  double adjacent = 1;
  bool baseNormal = true;
  // A limit of 0 is a real value. Reading this with value_or(0) would turn an unlimited techno
  // into one that may not be built at all.
  std::optional<double> buildLimit;  // unset: unlimited

  // Building roles
  double airRangeBonus = 0;
  double guardRange = 0;
  bool defaultToGuardArea = false;
  bool eligibileForAllyBuilding = false;
  double numberImpassableRows = 0;
  bool bridgeRepairHut = false;
  bool constructionYard = false;
  bool refinery = false;
  bool unitRepair = false;
  bool unitReload = false;
  bool unitSell = false;
  bool isBaseDefense = false;
  std::string superWeapon;
  std::string superWeapon2;
  std::vector<std::string> superWeapons;
  double chargedAnimTime = 0;
  bool naval = false;
  bool underwater = false;
  bool waterBound = false;
  bool orePurifier = false;
  bool cloning = false;
  bool grinding = false;
  bool nukeSilo = false;
  bool silos = false;
  bool repairable = false;
  bool clickRepairable = false;
  bool unsellable = false;
  bool returnable = false;
  bool gdiBarracks = false;
  bool nodBarracks = false;
  double numberOfDocks = 0;
  FactoryType factory = FactoryType::None;
  bool weaponsFactory = false;
  bool helipad = false;
  bool hospital = false;
  LandTargeting landTargeting = LandTargeting::LandOk;
  NavalTargeting navalTargeting = NavalTargeting::UnderwaterNever;
  bool tooBigToFitUnderBridge = false;
  bool bunker = false;
  bool canBeOccupied = false;
  double maxNumberOccupants = 0;
  double occupantsPowerBonus = 0;
  bool leaveRubble = false;
  std::string undeploysInto;
  std::string deploysInto;
  double deployTime = 0;
  bool capturable = false;
  bool spyable = false;
  bool needsEngineer = false;
  bool c4 = false;
  bool canC4 = true;
  bool eligibleForDelayKill = false;
  double produceCashStartup = 0;
  double produceCashAmount = 0;
  double produceCashDelay = 0;
  std::vector<std::string> explosion;
  bool explodes = false;
  double ifvMode = 0;

  // Turrets and weapons
  bool turret = false;
  double turretCount = 0;
  std::string turretAnim;
  bool turretAnimIsVoxel = false;
  double turretAnimX = 0;
  double turretAnimY = 0;
  double turretAnimZAdjust = 0;
  bool isChargeTurret = false;
  bool overpowerable = false;
  std::string freeUnit;
  std::string primary;
  std::string secondary;
  std::string elitePrimary;
  std::string eliteSecondary;
  // Stored separately from the weapons map, so do not assume that it equals the number of entries
  // there.
  double weaponCount = 0;
  bool isGattling = false;
  double weaponStages = 1;
  double rateUp = 1;
  double rateDown = 50;
  std::string deathWeapon;
  double deathWeaponDamageModifier = 1;
  std::string occupyWeapon;
  std::string eliteOccupyWeapon;
  // Being a set, this drops repeated abilities and iterates in enum order, not in the order they
  // were written.
  std::set<VeteranAbility> veteranAbilities;
  std::set<VeteranAbility> eliteAbilities;
  // Weapon1..WeaponN and EliteWeapon1..EliteWeaponN by their number N.
  std::map<int64_t, std::string> weapons;
  // The keys start at 1 and may have gaps, so the size of the map is not the highest weapon
  // number. Look entries up by key instead of counting through them.
  std::map<int64_t, std::string> eliteWeapons;

  // Walls, rods and gates
  bool selfHealing = false;
  bool wall = false;
  bool laserFencePost = false;
  bool laserFence = false;
  bool firestormWall = false;
  bool lightningRod = false;
  double lightningRodModifier = 1;
  bool gate = false;

  // Durability and immunities
  int armor = 0;
  double strength = 0;
  bool immune = false;
  bool immuneToRadiation = false;
  bool immuneToPsionics = false;
  bool ignoresFirestorm = false;
  bool typeImmune = false;
  bool warpable = true;
  bool isTilter = true;

  // Animation rates and movement
  double walkRate = 1;
  double idleRate = 0;
  bool noSpawnAlt = false;
  bool crusher = false;
  bool consideredAircraft = false;
  bool crashable = false;
  bool landable = false;
  bool airportBound = false;
  bool balloonHover = false;
  bool hoverAttack = false;
  bool omniFire = false;
  bool fighter = false;
  std::optional<double> flightLevel;
  std::string locomotorClsId;
  // There is no unset state, so Chrono may simply be the initial value. Look at locomotorClsId as
  // well when it matters whether a locomotor was named.
  LocomotorType locomotor = LocomotorType::Chrono;
  // Optional, unlike movementZone below, so callers have to handle a techno without a speed type.
  std::optional<SpeedType> speedType;
  double speed = 0;
  MovementZone movementZone = MovementZone::Normal;
  std::string digIn;
  std::string digOut;
  std::string digInSound;
  std::string digOutSound;
  bool fearless = false;
  bool deployer = false;
  bool deployFire = false;
  double deployFireWeapon = 1;
  double undeployDelay = 0;
  bool fraidycat = false;

  // Infantry roles and behaviour
  bool isCow = false;
  bool isDesolator = false;
  bool isDesolatorRadDependant = false;
  bool isHuman = true;
  std::vector<std::string> deathAnims;
  bool organic = false;
  bool occupier = false;
  bool engineer = false;
  bool ivan = false;
  bool civilian = false;
  bool agent = false;
  bool infiltrate = false;
  double threatPosed = 0;
  double specialThreatValue = 0;
  bool canPassiveAquire = true;
  bool canRetaliate = true;
  bool preventAttackMove = false;
  bool opportunityFire = false;
  bool distributedFire = false;
  double radialFireSegments = 0;
  bool attackCursorOnFriendlies = false;
  bool bombable = true;
  bool trainable = true;
  bool crewed = false;
  bool parasiteable = true;
  double suppressionThreshold = 0;
  bool reselectIfLimboed = false;
  bool rejoinTeamIfLimboed = false;

  // Acceleration, disguise, cloak and sensors
  double weight = 0;
  bool accelerates = true;
  double accelerationFactor = 0.03;
  bool teleporter = false;
  bool canDisguise = false;
  bool disguiseWhenStill = false;
  bool permaDisguise = false;
  bool detectDisguise = false;
  double detectDisguiseRange = 0;
  bool cloakable = false;
  bool sensors = false;
  bool sensorArray = false;
  double sensorsSight = 0;

  // Passengers, ammunition and spawns
  VhpScan vhpScan = VhpScan::None;
  PipColor pip = PipColor::Green;
  double passengers = 0;
  // For example, with X as Normal, NormalTurretWeapon=2 and NormalTurretIndex=1 give the entry 2
  // -> 1 in the map below. Two prefixes with the same weapon index share one key, so only one
  // turret index can remain.
  bool gunner = false;
  // With `Gunner`: weapon index (X + "TurretWeapon") to turret index (X + "TurretIndex").
  std::map<int64_t, int64_t> turretIndexesByIfvMode;
  bool openTopped = false;
  double ammo = -1;
  // Like ammo, it starts at -1 so that 0 can mean an empty magazine. Handle the negative value
  // before doing arithmetic with it.
  double initialAmmo = -1;
  bool manualReload = false;
  double storage = 0;
  bool spawned = false;
  std::string spawns;
  double airstrikeTeam = 2;
  double eliteAirstrikeTeam = 2;
  std::string airstrikeTeamType;
  std::string eliteAirstrikeTeamType;
  double hunterSeekerDetonateProximity = 0;
  double hunterSeekerDescendProximity = 0;
  double hunterSeekerAscentSpeed = 0;
  double hunterSeekerDescentSpeed = 0;
  double hunterSeekerEmergeSpeed = 0;
  bool hunterSeekerIgnore = false;
  double spawnsNumber = 0;
  double spawnRegenRate = 0;
  double spawnReloadRate = 0;
  bool missileSpawn = false;

  // Size, sight and detection
  double size = 1;
  double sizeLimit = 0;
  double sight = 1;
  double designatorRange = 1;
  double inhibitorRange = 1;
  bool spySat = false;
  bool gapGenerator = false;
  double gapRadiusInCells = 0;
  double psychicDetectionRadius = 0;
  bool hasRadialIndicator = false;
  bool harvester = false;
  std::string unloadingClass;
  std::vector<std::string> dock;
  bool dockUnload = false;
  bool radar = false;
  bool radarInvisible = false;
  bool revealToAll = false;

  // EMP and protection
  bool immuneToEMP = false;
  double empModifier = 1;
  double ironCurtainModifier = 1;
  double forceShieldModifier = 1;
  // The text is kept uninterpreted, so whoever reads it must accept both forms and also the unset
  // case.
  std::optional<std::string> empThreshold;  // as written: a flag or a level
  std::string empSparkles;
  bool empulseCannon = false;

  // Selection and misc
  bool selectable = true;
  bool isSelectableCombatant = false;
  bool invisibleInGame = false;
  bool moveToShroud = true;
  double leadershipRating = 5;
  bool unnatural = false;
  // Independent of unnatural. Both start false, so one being false does not imply the other is
  // true.
  bool natural = false;
  double buildTimeMultiplier = 1;
  bool allowedToStartInMultiplayer = true;

  // Turning and jumpjets
  double rot = 0;
  // The jumpjet values have non-zero defaults, so finding them filled in does not show that the
  // techno is a jumpjet.
  double jumpjetAccel = 2;
  double jumpjetClimb = 5;
  double jumpjetCrash = 5;
  double jumpjetDeviation = 40;
  double jumpjetHeight = 500;
  bool jumpjetNoWobbles = false;
  double jumpjetSpeed = 14;
  double jumpjetTurnRate = 4;
  double jumpjetWobbles = 0.15;
  double pitchSpeed = 0.25;
  double pitchAngle = 20;

  // Damage effects, debris and light
  std::vector<std::string> damageParticleSystemNames;
  bool cyborg = false;
  WorldOffset damageSmokeOffset;
  double minDebris = 0;
  double maxDebris = 0;
  std::vector<std::string> debrisTypes;
  std::vector<std::string> debrisAnims;
  // Starts at 5000 although lightIntensity starts at 0, so a non-zero visibility does not mean
  // that the techno gives off light.
  double lightVisibility = 5000;
  double lightIntensity = 0;
  double lightRedTint = 1;
  double lightGreenTint = 1;
  double lightBlueTint = 1;

  // Sounds
  std::string ambientSound;
  std::string createSound;
  std::string slamSound;
  std::string deploySound;
  std::string undeploySound;
  std::string voiceSelect;
  std::string voiceMove;
  std::string voiceAttack;
  std::string voiceFeedback;
  std::string voiceSpecialAttack;
  std::string voiceEnter;
  std::string voiceCapture;
  std::string voiceCrashing;
  std::string crashingSound;
  std::string impactLandSound;
  std::string auxSound1;
  std::string auxSound2;
  std::string dieSound;
  std::string moveSound;
  std::string enterWaterSound;
  std::string leaveWaterSound;
  std::string turretRotateSound;
  std::string workingSound;
  std::string notWorkingSound;
  std::string chronoInSound;
  std::string chronoOutSound;
  std::string enterTransportSound;
  std::string leaveTransportSound;

  // Slaves
  std::string enslaves;
  // Is 5 even when enslaves is empty, so check that name before acting on the count.
  double slavesNumber = 5;
  bool slaved = false;

  // Prerequisites (names trimmed and upper-cased)
  std::vector<std::vector<std::string>> prerequisiteLists;  // alternatives
  // With the alternatives {A, B} and {C} this holds {A, B}. Code that tests only this list would
  // miss that C also qualifies, and a change to prerequisiteLists does not reach this copy.
  std::vector<std::string> prerequisite;                    // the first alternative
  // Since the stored names are upper-cased, upper-case a name before comparing it: "abc" will not
  // match "ABC".
  std::vector<std::string> negativePrerequisite;
  std::vector<std::string> requiredTheaters;
  std::vector<int64_t> stolenTechs;
  std::vector<std::string> factoryOwners;
  std::vector<std::string> factoryOwnersForbidden;
  // An unset override and an empty list are different states, so test for presence before testing
  // for emptiness.
  std::optional<std::vector<std::string>> prerequisiteOverride;
  std::vector<std::string> builtAt;

  // Burst delays BurstDelay0..BurstDelay3
  std::array<std::optional<double>, 4> burstDelay;

  // Extension groups
  std::optional<AresSpotlight> aresSpotlight;
  std::optional<PassengerExtension> passengerExtension;
  std::optional<AresAntaresType> aresAntaresType;
  // Not optional, unlike most groups around it, so it exists for every techno and its presence
  // says nothing. The same holds for spyEffect.
  PrismForwarding prismForwarding;
  std::optional<AresTechno> ares;
  std::optional<AresUrbanCombat> aresUrbanCombat;
  std::optional<AresAttachEffect> aresAttachEffect;
  std::optional<AresChronoshift> aresChronoshift;
  std::optional<AresCustomMissile> aresCustomMissile;
  std::optional<AresBounty> aresBounty;
  std::optional<AresVeterancy> aresVeterancy;
  std::optional<AresInsignia> aresInsignia;
  bool insigniaShowEnemy = true;
  std::optional<AresChronoPrisonTechno> aresChronoPrison;
  SpyEffect spyEffect;
  std::optional<AresBuilding> aresBuilding;
  std::optional<AresUnit> aresUnit;
  std::optional<AresSelfHealGrant> aresSelfHealGrant;
  std::optional<AresDamageParticles> aresDamageParticles;
  // The copies of extension fields the techno record carries itself.
  bool cloneable = true;
  // A separate copy of an extension field: changing one after construction leaves the other as it
  // was.
  std::vector<std::string> clonedAt;
  std::optional<std::string> clonedAs;
  bool saboteur = false;

  // Damage particles resolved against the particle systems.
  std::vector<DamageParticleSystem> damageParticleSystems;
  std::vector<DamageParticleSystem> damageSmokeParticleSystems;
  std::vector<DamageParticleSystem> damageSparksParticleSystems;
  // Separate from the sparks list above, so neither one can be inferred from the other.
  bool damageSparks = false;

  // The members are references, so all four tables must exist before a Context can be made and
  // must outlive its use. The record declares no member that holds a Context, only fields for the
  // results.
  struct Context {
    const GeneralRules& general;
    const ArmorRegistry& armors;
    const SideRegistry& sides;
    const ParticleCatalogue& particles;
  };
  // No separate load step is declared, so a new field has to be filled during construction or it
  // keeps its initializer. Declaring this constructor also removes the default one, so map
  // operator[] cannot be used to create a TechnoRules.
  TechnoRules(ObjectType objectType, const IniSection& section, int typeIndex, const Context& context);

  // Overrides the base method, so a call through an ObjectRules reference still writes the
  // techno's form.
  nlohmann::json toJson() const override;

  // The `Owner` list names the country (trimmed, case-insensitive).
  bool hasOwner(std::string_view country) const;
  // `RequiredHouses` is empty or names it, and `ForbiddenHouses` does not.
  bool isAvailableTo(std::string_view country) const;
  // The weapon named by Weapon(i+1) / EliteWeapon(i+1); "" for none.
  std::string getWeaponAtIndex(int index) const;
  // The index starts at 0 while the map keys start at 1. With eliteWeapons {1: A, 3: B}, index 0
  // gives A, index 1 gives "" and index 2 gives B. An empty result means no elite weapon in that
  // slot, and the caller decides whether to use the ordinary one.
  std::string getEliteWeaponAtIndex(int index) const;
};

}  // namespace veldrun::rules
