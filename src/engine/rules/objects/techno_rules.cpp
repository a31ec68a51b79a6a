/*
 * Builds the record of a techno object from its INI section and dumps it as JSON. Type-dependent
 * defaults go in first, then one field table reads the keys that stand alone, then flags that do
 * not fit the object type are cleared. After that the constructor works out the values that depend
 * on several keys, such as locomotion, numbered weapons, EMP immunity, prerequisites and particle
 * systems, so later steps lean on fields set before them. The same table drives the dump, and
 * derived fields are added to it by hand. Small lookups answer ownership and weapon questions from
 * the finished record.
 */
#include "engine/rules/objects/techno_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "common/log.h"
#include "common/text.h"
#include "engine/rules/ares/particles.h"
#include "engine/rules/combat/armor_registry.h"
#include "engine/rules/field_table.h"
#include "engine/rules/global/general_rules.h"
#include "engine/rules/objects/locomotor.h"
#include "engine/rules/objects/prerequisites.h"
#include "engine/rules/players/side_registry.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

// Converter for EMP.Threshold in the table below, where a blank value must stay apart from a real
// text. The unnamed argument has the field's own type and is ignored, so the result rests on the
// section alone and an earlier default cannot show through a blank key.
std::optional<std::string> optionalText(const IniSection& s, std::string_view key,
                                        const std::optional<std::string>&) {
  std::string value(text::trim(s.getString(key)));
  // Trimming came first, so a value made of spaces counts as blank and gives nullopt too.
  if (value.empty()) return std::nullopt;
  return value;
}

using T = TechnoRules;
// Every key whose value needs no other field to be read.
const FieldTable<TechnoRules> kTechnoFields{
    field<&T::owner, convert::list>("Owner", "owner"),
    field<&T::requiredHouses, convert::list>("RequiredHouses", "requiredHouses"),
    field<&T::forbiddenHouses, convert::list>("ForbiddenHouses", "forbiddenHouses"),
    field<&T::requiresStolenAlliedTech, convert::boolean>("RequiresStolenAlliedTech",
                                                          "requiresStolenAlliedTech"),
    field<&T::requiresStolenSovietTech, convert::boolean>("RequiresStolenSovietTech",
                                                          "requiresStolenSovietTech"),
    field<&T::requiresStolenThirdTech, convert::boolean>("RequiresStolenThirdTech",
                                                         "requiresStolenThirdTech"),
    field<&T::techLevel, convert::number>("TechLevel", "techLevel"),
    field<&T::cost, convert::number>("Cost", "cost"),
    field<&T::points, convert::number>("Points", "points"),
    field<&T::power, convert::number>("Power", "power"),
    field<&T::powered, convert::boolean>("Powered", "powered"),
    field<&T::poweredUnit, convert::boolean>("PoweredUnit", "poweredUnit"),
    field<&T::powersUnit, convert::text>("PowersUnit", "powersUnit"),
    field<&T::protectedDriver, convert::boolean>("ProtectedDriver", "protectedDriver"),
    field<&T::protectedDriverMinHealth, convert::optionalNumber>("ProtectedDriver.MinHealth",
                                                                 "protectedDriverMinHealth"),
    field<&T::canDrive, convert::boolean>("CanDrive", "canDrive"),
    field<&T::canBeDriven, convert::boolean>("CanBeDriven", "canBeDriven"),
    field<&T::vehicleThief, convert::boolean>("VehicleThief", "vehicleThief"),
    field<&T::hijackerAllowed, convert::boolean>("VehicleThief.Allowed", "hijackerAllowed"),
    field<&T::hijackerBreakMindControl, convert::boolean>("VehicleThief.BreakMindControl",
                                                          "hijackerBreakMindControl"),
    field<&T::hijackerOneTime, convert::boolean>("VehicleThief.OneTime", "hijackerOneTime"),
    field<&T::hijackerKillPilots, convert::number>("VehicleThief.KillPilots", "hijackerKillPilots"),
    field<&T::hijackerEnterSound, convert::text>("VehicleThief.EnterSound", "hijackerEnterSound"),
    field<&T::hijackerLeaveSound, convert::text>("VehicleThief.LeaveSound", "hijackerLeaveSound"),
    field<&T::promoteVeteranSound, convert::text>("Promote.VeteranSound", "promoteVeteranSound"),
    field<&T::promoteEliteSound, convert::text>("Promote.EliteSound", "promoteEliteSound"),
    field<&T::promoteVeteranFlash, convert::optionalNumber>("Promote.VeteranFlash", "promoteVeteranFlash"),
    field<&T::promoteEliteFlash, convert::optionalNumber>("Promote.EliteFlash", "promoteEliteFlash"),
    field<&T::evaVeteranPromoted, convert::text>("EVA.VeteranPromoted", "evaVeteranPromoted"),
    field<&T::evaElitePromoted, convert::text>("EVA.ElitePromoted", "evaElitePromoted"),
    field<&T::factoryOwnersHasAllPlans, convert::boolean>("FactoryOwners.HasAllPlans",
                                                          "factoryOwnersHasAllPlans"),
    field<&T::factoryOwnersPermanent, convert::boolean>("FactoryOwners.Permanent", "factoryOwnersPermanent"),
    field<&T::secretLab, convert::boolean>("SecretLab", "secretLab"),
    field<&T::reverseEngineersVictims, convert::boolean>("ReverseEngineersVictims",
                                                         "reverseEngineersVictims"),
    field<&T::canBeReversed, convert::boolean>("CanBeReversed", "canBeReversed"),
    field<&T::keepAlive, convert::boolean>("KeepAlive", "keepAlive"),
    field<&T::reversedAs, convert::typeName>("ReversedAs", "reversedAs"),
    field<&T::soylent, convert::number>("Soylent", "soylent"),
    field<&T::crateGoodie, convert::boolean>("CrateGoodie", "crateGoodie"),
    field<&T::buildCat, convert::enumeration<BuildCat, false>>("BuildCat", "buildCat"),
    field<&T::adjacent, convert::number>("Adjacent", "adjacent"),
    field<&T::baseNormal, convert::boolean>("BaseNormal", "baseNormal"),
    field<&T::buildLimit, convert::optionalNumber>("BuildLimit", "buildLimit"),
    field<&T::airRangeBonus, convert::number>("AirRangeBonus", "airRangeBonus"),
    field<&T::guardRange, convert::number>("GuardRange", "guardRange"),
    field<&T::defaultToGuardArea, convert::boolean>("DefaultToGuardArea", "defaultToGuardArea"),
    field<&T::eligibileForAllyBuilding, convert::boolean>("EligibileForAllyBuilding",
                                                          "eligibileForAllyBuilding"),
    field<&T::numberImpassableRows, convert::number>("NumberImpassableRows", "numberImpassableRows"),
    field<&T::bridgeRepairHut, convert::boolean>("BridgeRepairHut", "bridgeRepairHut"),
    field<&T::constructionYard, convert::boolean>("ConstructionYard", "constructionYard"),
    field<&T::refinery, convert::boolean>("Refinery", "refinery"),
    field<&T::unitRepair, convert::boolean>("UnitRepair", "unitRepair"),
    field<&T::unitReload, convert::boolean>("UnitReload", "unitReload"),
    field<&T::unitSell, convert::boolean>("UnitSell", "unitSell"),
    field<&T::isBaseDefense, convert::boolean>("IsBaseDefense", "isBaseDefense"),
    field<&T::superWeapon, convert::weaponName>("SuperWeapon", "superWeapon"),
    field<&T::superWeapon2, convert::weaponName>("SuperWeapon2", "superWeapon2"),
    field<&T::superWeapons, convert::list>("SuperWeapons", "superWeapons"),
    field<&T::chargedAnimTime, convert::number>("ChargedAnimTime", "chargedAnimTime"),
    field<&T::naval, convert::boolean>("Naval", "naval"),
    field<&T::underwater, convert::boolean>("Underwater", "underwater"),
    field<&T::waterBound, convert::boolean>("WaterBound", "waterBound"),
    field<&T::orePurifier, convert::boolean>("OrePurifier", "orePurifier"),
    field<&T::cloning, convert::boolean>("Cloning", "cloning"),
    field<&T::grinding, convert::boolean>("Grinding", "grinding"),
    field<&T::nukeSilo, convert::boolean>("NukeSilo", "nukeSilo"),
    field<&T::silos, convert::boolean>("Silos", "silos"),
    field<&T::repairable, convert::boolean>("Repairable", "repairable"),
    field<&T::clickRepairable, convert::boolean>("ClickRepairable", "clickRepairable"),
    field<&T::unsellable, convert::boolean>("Unsellable", "unsellable"),
    field<&T::returnable, convert::boolean>("Returnable", "returnable"),
    field<&T::gdiBarracks, convert::boolean>("GDIBarracks", "gdiBarracks"),
    field<&T::nodBarracks, convert::boolean>("NODBarracks", "nodBarracks"),
    field<&T::numberOfDocks, convert::number>("NumberOfDocks", "numberOfDocks"),
    field<&T::factory, convert::enumeration<FactoryType, false>>("Factory", "factory"),
    field<&T::weaponsFactory, convert::boolean>("WeaponsFactory", "weaponsFactory"),
    field<&T::helipad, convert::boolean>("Helipad", "helipad"),
    field<&T::hospital, convert::boolean>("Hospital", "hospital"),
    field<&T::landTargeting, convert::enumerationOrNumber<LandTargeting>>("LandTargeting", "landTargeting"),
    field<&T::navalTargeting, convert::enumerationOrNumber<NavalTargeting>>("NavalTargeting",
                                                                            "navalTargeting"),
    field<&T::tooBigToFitUnderBridge, convert::boolean>("TooBigToFitUnderBridge", "tooBigToFitUnderBridge"),
    field<&T::bunker, convert::boolean>("Bunker", "bunker"),
    field<&T::canBeOccupied, convert::boolean>("CanBeOccupied", "canBeOccupied"),
    field<&T::maxNumberOccupants, convert::number>("MaxNumberOccupants", "maxNumberOccupants"),
    field<&T::leaveRubble, convert::boolean>("LeaveRubble", "leaveRubble"),
    field<&T::undeploysInto, convert::text>("UndeploysInto", "undeploysInto"),
    field<&T::deploysInto, convert::text>("DeploysInto", "deploysInto"),
    field<&T::deployTime, convert::number>("DeployTime", "deployTime"),
    field<&T::capturable, convert::boolean>("Capturable", "capturable"),
    field<&T::spyable, convert::boolean>("Spyable", "spyable"),
    field<&T::needsEngineer, convert::boolean>("NeedsEngineer", "needsEngineer"),
    field<&T::c4, convert::boolean>("C4", "c4"),
    field<&T::canC4, convert::boolean>("CanC4", "canC4"),
    field<&T::eligibleForDelayKill, convert::boolean>("EligibleForDelayKill", "eligibleForDelayKill"),
    field<&T::produceCashStartup, convert::number>("ProduceCashStartup", "produceCashStartup"),
    field<&T::produceCashAmount, convert::number>("ProduceCashAmount", "produceCashAmount"),
    field<&T::produceCashDelay, convert::number>("ProduceCashDelay", "produceCashDelay"),
    field<&T::explosion, convert::list>("Explosion", "explosion"),
    field<&T::explodes, convert::boolean>("Explodes", "explodes"),
    field<&T::ifvMode, convert::number>("IFVMode", "ifvMode"),
    field<&T::turret, convert::boolean>("Turret", "turret"),
    field<&T::turretCount, convert::number>("TurretCount", "turretCount"),
    field<&T::turretAnim, convert::text>("TurretAnim", "turretAnim"),
    field<&T::turretAnimIsVoxel, convert::boolean>("TurretAnimIsVoxel", "turretAnimIsVoxel"),
    field<&T::turretAnimX, convert::number>("TurretAnimX", "turretAnimX"),
    field<&T::turretAnimY, convert::number>("TurretAnimY", "turretAnimY"),
    field<&T::turretAnimZAdjust, convert::number>("TurretAnimZAdjust", "turretAnimZAdjust"),
    field<&T::isChargeTurret, convert::boolean>("IsChargeTurret", "isChargeTurret"),
    field<&T::overpowerable, convert::boolean>("Overpowerable", "overpowerable"),
    field<&T::freeUnit, convert::text>("FreeUnit", "freeUnit"),
    field<&T::primary, convert::weaponName>("Primary", "primary"),
    field<&T::secondary, convert::weaponName>("Secondary", "secondary"),
    field<&T::elitePrimary, convert::weaponName>("ElitePrimary", "elitePrimary"),
    field<&T::eliteSecondary, convert::weaponName>("EliteSecondary", "eliteSecondary"),
    field<&T::weaponCount, convert::number>("WeaponCount", "weaponCount"),
    field<&T::isGattling, convert::boolean>("IsGattling", "isGattling"),
    field<&T::weaponStages, convert::number>("WeaponStages", "weaponStages"),
    field<&T::rateUp, convert::number>("RateUp", "rateUp"),
    field<&T::rateDown, convert::number>("RateDown", "rateDown"),
    field<&T::deathWeapon, convert::weaponName>("DeathWeapon", "deathWeapon"),
    field<&T::deathWeaponDamageModifier, convert::number>("DeathWeaponDamageModifier",
                                                          "deathWeaponDamageModifier"),
    field<&T::occupyWeapon, convert::weaponName>("OccupyWeapon", "occupyWeapon"),
    field<&T::eliteOccupyWeapon, convert::weaponName>("EliteOccupyWeapon", "eliteOccupyWeapon"),
    field<&T::selfHealing, convert::boolean>("SelfHealing", "selfHealing"),
    field<&T::wall, convert::boolean>("Wall", "wall"),
    field<&T::laserFencePost, convert::boolean>("LaserFencePost", "laserFencePost"),
    field<&T::laserFence, convert::boolean>("LaserFence", "laserFence"),
    field<&T::firestormWall, convert::boolean>("Firestorm.Wall", "firestormWall"),
    field<&T::lightningRod, convert::boolean>("LightningRod", "lightningRod"),
    field<&T::lightningRodModifier, convert::fixed>("LightningRod.Modifier", "lightningRodModifier"),
    field<&T::gate, convert::boolean>("Gate", "gate"),
    field<&T::strength, convert::floored>("Strength", "strength"),
    field<&T::immune, convert::boolean>("Immune", "immune"),
    field<&T::immuneToRadiation, convert::boolean>("ImmuneToRadiation", "immuneToRadiation"),
    field<&T::immuneToPsionics, convert::boolean>("ImmuneToPsionics", "immuneToPsionics"),
    field<&T::ignoresFirestorm, convert::boolean>("IgnoresFirestorm", "ignoresFirestorm"),
    field<&T::typeImmune, convert::boolean>("TypeImmune", "typeImmune"),
    field<&T::warpable, convert::boolean>("Warpable", "warpable"),
    field<&T::isTilter, convert::boolean>("IsTilter", "isTilter"),
    field<&T::walkRate, convert::number>("WalkRate", "walkRate"),
    field<&T::idleRate, convert::number>("IdleRate", "idleRate"),
    field<&T::noSpawnAlt, convert::boolean>("NoSpawnAlt", "noSpawnAlt"),
    field<&T::crusher, convert::boolean>("Crusher", "crusher"),
    field<&T::consideredAircraft, convert::boolean>("ConsideredAircraft", "consideredAircraft"),
    field<&T::crashable, convert::boolean>("Crashable", "crashable"),
    field<&T::landable, convert::boolean>("Landable", "landable"),
    field<&T::airportBound, convert::boolean>("AirportBound", "airportBound"),
    field<&T::balloonHover, convert::boolean>("BalloonHover", "balloonHover"),
    field<&T::hoverAttack, convert::boolean>("HoverAttack", "hoverAttack"),
    field<&T::omniFire, convert::boolean>("OmniFire", "omniFire"),
    field<&T::fighter, convert::boolean>("Fighter", "fighter"),
    field<&T::digIn, convert::text>("DigIn", "digIn"),
    field<&T::digOut, convert::text>("DigOut", "digOut"),
    field<&T::digInSound, convert::text>("DigInSound", "digInSound"),
    field<&T::digOutSound, convert::text>("DigOutSound", "digOutSound"),
    field<&T::fearless, convert::boolean>("Fearless", "fearless"),
    field<&T::deployFire, convert::boolean>("DeployFire", "deployFire"),
    field<&T::deployFireWeapon, convert::number>("DeployFireWeapon", "deployFireWeapon"),
    field<&T::undeployDelay, convert::number>("UndeployDelay", "undeployDelay"),
    field<&T::fraidycat, convert::boolean>("Fraidycat", "fraidycat"),
    field<&T::isCow, convert::boolean>("IsCow", "isCow"),
    field<&T::isDesolator, convert::boolean>("IsDesolator", "isDesolator"),
    field<&T::deathAnims, convert::list>("DeathAnims", "deathAnims"),
    field<&T::organic, convert::boolean>("Organic", "organic"),
    field<&T::occupier, convert::boolean>("Occupier", "occupier"),
    field<&T::engineer, convert::boolean>("Engineer", "engineer"),
    field<&T::ivan, convert::boolean>("Ivan", "ivan"),
    field<&T::civilian, convert::boolean>("Civilian", "civilian"),
    field<&T::agent, convert::boolean>("Agent", "agent"),
    field<&T::infiltrate, convert::boolean>("Infiltrate", "infiltrate"),
    field<&T::threatPosed, convert::number>("ThreatPosed", "threatPosed"),
    field<&T::specialThreatValue, convert::number>("SpecialThreatValue", "specialThreatValue"),
    field<&T::canPassiveAquire, convert::boolean>("CanPassiveAquire", "canPassiveAquire"),
    field<&T::canRetaliate, convert::boolean>("CanRetaliate", "canRetaliate"),
    field<&T::preventAttackMove, convert::boolean>("PreventAttackMove", "preventAttackMove"),
    field<&T::opportunityFire, convert::boolean>("OpportunityFire", "opportunityFire"),
    field<&T::distributedFire, convert::boolean>("DistributedFire", "distributedFire"),
    field<&T::radialFireSegments, convert::number>("RadialFireSegments", "radialFireSegments"),
    field<&T::attackCursorOnFriendlies, convert::boolean>("AttackCursorOnFriendlies",
                                                          "attackCursorOnFriendlies"),
    field<&T::bombable, convert::boolean>("Bombable", "bombable"),
    field<&T::trainable, convert::boolean>("Trainable", "trainable"),
    field<&T::crewed, convert::boolean>("Crewed", "crewed"),
    field<&T::parasiteable, convert::boolean>("Parasiteable", "parasiteable"),
    field<&T::suppressionThreshold, convert::number>("SuppressionThreshold", "suppressionThreshold"),
    field<&T::reselectIfLimboed, convert::boolean>("ReselectIfLimboed", "reselectIfLimboed"),
    field<&T::rejoinTeamIfLimboed, convert::boolean>("RejoinTeamIfLimboed", "rejoinTeamIfLimboed"),
    field<&T::weight, convert::number>("Weight", "weight"),
    field<&T::accelerates, convert::boolean>("Accelerates", "accelerates"),
    field<&T::accelerationFactor, convert::number>("AccelerationFactor", "accelerationFactor"),
    field<&T::teleporter, convert::boolean>("Teleporter", "teleporter"),
    field<&T::canDisguise, convert::boolean>("CanDisguise", "canDisguise"),
    field<&T::disguiseWhenStill, convert::boolean>("DisguiseWhenStill", "disguiseWhenStill"),
    field<&T::permaDisguise, convert::boolean>("PermaDisguise", "permaDisguise"),
    field<&T::detectDisguise, convert::boolean>("DetectDisguise", "detectDisguise"),
    field<&T::detectDisguiseRange, convert::number>("DetectDisguiseRange", "detectDisguiseRange"),
    field<&T::cloakable, convert::boolean>("Cloakable", "cloakable"),
    field<&T::sensors, convert::boolean>("Sensors", "sensors"),
    field<&T::sensorArray, convert::boolean>("SensorArray", "sensorArray"),
    field<&T::sensorsSight, convert::number>("SensorsSight", "sensorsSight"),
    field<&T::vhpScan, convert::enumeration<VhpScan, true>>("VHPScan", "vhpScan"),
    field<&T::pip, convert::enumeration<PipColor, true>>("Pip", "pip"),
    field<&T::passengers, convert::number>("Passengers", "passengers"),
    field<&T::gunner, convert::boolean>("Gunner", "gunner"),
    field<&T::openTopped, convert::boolean>("OpenTopped", "openTopped"),
    field<&T::ammo, convert::number>("Ammo", "ammo"),
    field<&T::initialAmmo, convert::number>("InitialAmmo", "initialAmmo"),
    field<&T::manualReload, convert::boolean>("ManualReload", "manualReload"),
    field<&T::storage, convert::number>("Storage", "storage"),
    field<&T::spawned, convert::boolean>("Spawned", "spawned"),
    field<&T::spawns, convert::text>("Spawns", "spawns"),
    field<&T::airstrikeTeam, convert::number>("AirstrikeTeam", "airstrikeTeam"),
    field<&T::airstrikeTeamType, convert::text>("AirstrikeTeamType", "airstrikeTeamType"),
    field<&T::hunterSeekerDetonateProximity, convert::number>("HunterSeeker.DetonateProximity",
                                                              "hunterSeekerDetonateProximity"),
    field<&T::hunterSeekerDescendProximity, convert::number>("HunterSeeker.DescendProximity",
                                                             "hunterSeekerDescendProximity"),
    field<&T::hunterSeekerAscentSpeed, convert::number>("HunterSeeker.AscentSpeed",
                                                        "hunterSeekerAscentSpeed"),
    field<&T::hunterSeekerDescentSpeed, convert::number>("HunterSeeker.DescentSpeed",
                                                         "hunterSeekerDescentSpeed"),
    field<&T::hunterSeekerEmergeSpeed, convert::number>("HunterSeeker.EmergeSpeed",
                                                        "hunterSeekerEmergeSpeed"),
    field<&T::hunterSeekerIgnore, convert::boolean>("HunterSeeker.Ignore", "hunterSeekerIgnore"),
    field<&T::spawnsNumber, convert::number>("SpawnsNumber", "spawnsNumber"),
    field<&T::spawnRegenRate, convert::number>("SpawnRegenRate", "spawnRegenRate"),
    field<&T::spawnReloadRate, convert::number>("SpawnReloadRate", "spawnReloadRate"),
    field<&T::missileSpawn, convert::boolean>("MissileSpawn", "missileSpawn"),
    field<&T::size, convert::number>("Size", "size"),
    field<&T::sizeLimit, convert::number>("SizeLimit", "sizeLimit"),
    field<&T::sight, convert::number>("Sight", "sight"),
    field<&T::spySat, convert::boolean>("SpySat", "spySat"),
    field<&T::gapGenerator, convert::boolean>("GapGenerator", "gapGenerator"),
    field<&T::gapRadiusInCells, convert::number>("GapRadiusInCells", "gapRadiusInCells"),
    field<&T::psychicDetectionRadius, convert::number>("PsychicDetectionRadius", "psychicDetectionRadius"),
    field<&T::hasRadialIndicator, convert::boolean>("HasRadialIndicator", "hasRadialIndicator"),
    field<&T::harvester, convert::boolean>("Harvester", "harvester"),
    field<&T::unloadingClass, convert::text>("UnloadingClass", "unloadingClass"),
    field<&T::dock, convert::list>("Dock", "dock"),
    field<&T::radar, convert::boolean>("Radar", "radar"),
    field<&T::radarInvisible, convert::boolean>("RadarInvisible", "radarInvisible"),
    field<&T::revealToAll, convert::boolean>("RevealToAll", "revealToAll"),
    field<&T::immuneToEMP, convert::boolean>("ImmuneToEMP", "immuneToEMP"),
    field<&T::empModifier, convert::fixed>("EMP.Modifier", "empModifier"),
    field<&T::ironCurtainModifier, convert::fixed>("IronCurtain.Modifier", "ironCurtainModifier"),
    field<&T::forceShieldModifier, convert::fixed>("ForceShield.Modifier", "forceShieldModifier"),
    field<&T::empThreshold, optionalText>("EMP.Threshold", "empThreshold"),
    field<&T::empSparkles, convert::text>("EMP.Sparkles", "empSparkles"),
    field<&T::empulseCannon, convert::boolean>("EMPulseCannon", "empulseCannon"),
    field<&T::selectable, convert::boolean>("Selectable", "selectable"),
    field<&T::isSelectableCombatant, convert::boolean>("IsSelectableCombatant", "isSelectableCombatant"),
    field<&T::invisibleInGame, convert::boolean>("InvisibleInGame", "invisibleInGame"),
    field<&T::moveToShroud, convert::boolean>("MoveToShroud", "moveToShroud"),
    field<&T::leadershipRating, convert::number>("LeadershipRating", "leadershipRating"),
    field<&T::unnatural, convert::boolean>("Unnatural", "unnatural"),
    field<&T::natural, convert::boolean>("Natural", "natural"),
    field<&T::buildTimeMultiplier, convert::fixed>("BuildTimeMultiplier", "buildTimeMultiplier"),
    field<&T::allowedToStartInMultiplayer, convert::boolean>("AllowedToStartInMultiplayer",
                                                             "allowedToStartInMultiplayer"),
    field<&T::rot, convert::rotation>("ROT", "rot"),
    field<&T::jumpjetAccel, convert::number>("JumpJetAccel", "jumpjetAccel"),
    field<&T::jumpjetClimb, convert::number>("JumpjetClimb", "jumpjetClimb"),
    field<&T::jumpjetCrash, convert::number>("JumpjetCrash", "jumpjetCrash"),
    field<&T::jumpjetDeviation, convert::number>("JumpjetDeviation", "jumpjetDeviation"),
    field<&T::jumpjetHeight, convert::number>("JumpjetHeight", "jumpjetHeight"),
    field<&T::jumpjetNoWobbles, convert::boolean>("JumpjetNoWobbles", "jumpjetNoWobbles"),
    field<&T::jumpjetSpeed, convert::number>("JumpjetSpeed", "jumpjetSpeed"),
    field<&T::jumpjetWobbles, convert::number>("JumpjetWobbles", "jumpjetWobbles"),
    field<&T::pitchSpeed, convert::number>("PitchSpeed", "pitchSpeed"),
    field<&T::damageParticleSystemNames, convert::list>("DamageParticleSystems", "damageParticleSystemNames"),
    field<&T::cyborg, convert::boolean>("Cyborg", "cyborg"),
    field<&T::minDebris, convert::number>("MinDebris", "minDebris"),
    field<&T::maxDebris, convert::number>("MaxDebris", "maxDebris"),
    field<&T::debrisTypes, convert::list>("DebrisTypes", "debrisTypes"),
    field<&T::debrisAnims, convert::list>("DebrisAnims", "debrisAnims"),
    field<&T::lightVisibility, convert::number>("LightVisibility", "lightVisibility"),
    field<&T::lightIntensity, convert::number>("LightIntensity", "lightIntensity"),
    field<&T::lightRedTint, convert::number>("LightRedTint", "lightRedTint"),
    field<&T::lightGreenTint, convert::number>("LightGreenTint", "lightGreenTint"),
    field<&T::lightBlueTint, convert::number>("LightBlueTint", "lightBlueTint"),
    field<&T::ambientSound, convert::text>("AmbientSound", "ambientSound"),
    field<&T::createSound, convert::text>("CreateSound", "createSound"),
    field<&T::slamSound, convert::text>("SlamSound", "slamSound"),
    field<&T::deploySound, convert::text>("DeploySound", "deploySound"),
    field<&T::undeploySound, convert::text>("UndeploySound", "undeploySound"),
    field<&T::voiceSelect, convert::text>("VoiceSelect", "voiceSelect"),
    field<&T::voiceMove, convert::text>("VoiceMove", "voiceMove"),
    field<&T::voiceAttack, convert::text>("VoiceAttack", "voiceAttack"),
    field<&T::voiceFeedback, convert::text>("VoiceFeedback", "voiceFeedback"),
    field<&T::voiceSpecialAttack, convert::text>("VoiceSpecialAttack", "voiceSpecialAttack"),
    field<&T::voiceEnter, convert::text>("VoiceEnter", "voiceEnter"),
    field<&T::voiceCapture, convert::text>("VoiceCapture", "voiceCapture"),
    field<&T::voiceCrashing, convert::text>("VoiceCrashing", "voiceCrashing"),
    field<&T::crashingSound, convert::text>("CrashingSound", "crashingSound"),
    field<&T::impactLandSound, convert::text>("ImpactLandSound", "impactLandSound"),
    field<&T::auxSound1, convert::text>("AuxSound1", "auxSound1"),
    field<&T::auxSound2, convert::text>("AuxSound2", "auxSound2"),
    field<&T::dieSound, convert::text>("DieSound", "dieSound"),
    field<&T::moveSound, convert::text>("MoveSound", "moveSound"),
    field<&T::enterWaterSound, convert::text>("EnterWaterSound", "enterWaterSound"),
    field<&T::leaveWaterSound, convert::text>("LeaveWaterSound", "leaveWaterSound"),
    field<&T::turretRotateSound, convert::text>("TurretRotateSound", "turretRotateSound"),
    field<&T::workingSound, convert::text>("WorkingSound", "workingSound"),
    field<&T::notWorkingSound, convert::text>("NotWorkingSound", "notWorkingSound"),
    field<&T::chronoInSound, convert::text>("ChronoInSound", "chronoInSound"),
    field<&T::chronoOutSound, convert::text>("ChronoOutSound", "chronoOutSound"),
    field<&T::enterTransportSound, convert::text>("EnterTransportSound", "enterTransportSound"),
    field<&T::leaveTransportSound, convert::text>("LeaveTransportSound", "leaveTransportSound"),
    field<&T::enslaves, convert::text>("Enslaves", "enslaves"),
    field<&T::slavesNumber, convert::number>("SlavesNumber", "slavesNumber"),
    field<&T::slaved, convert::boolean>("Slaved", "slaved"),
};

// Lets the misspelt zone name Subterannean be read as Subterranean. readLocomotion passes this
// table to the MovementZone lookup; another accepted spelling needs a new pair here and a larger
// array size.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kMovementZoneAliases{{
    {"Subterannean", "Subterranean"},
}};

// Sets the starting values that hang on the object type or on GeneralRules and not on a constant.
// It has to run before the field table is read: run afterwards, it would overwrite what the
// section wrote. The base constructor must already have set type and name, since both decide cases
// here.
void applyTypeDefaults(TechnoRules& r, const GeneralRules& general) {
  bool building = r.type == ObjectType::Building;
  r.repairable = building;
  r.clickRepairable = building;
  // Buildings start out sellable whatever GeneralRules says; the general switch reaches the other
  // types alone. The Unsellable key is read later and can still change either.
  r.unsellable = building ? false : general.unitsUnsellable;
  r.returnable = general.returnStructures;
  r.tooBigToFitUnderBridge = building;
  r.trainable = !building;
  r.parasiteable = !building;
  // Aircraft start with manual reload on and moving into the shroud off; the other types start the
  // other way round.
  r.manualReload = r.type == ObjectType::Aircraft;
  r.moveToShroud = r.type != ObjectType::Aircraft;
  // Infantry named COW or DESO, in whatever letter case, get the matching flag with no key
  // written. The table reads IsCow and IsDesolator afterwards, and applyTypeRestrictions then
  // clears both for types other than infantry.
  r.isCow = r.type == ObjectType::Infantry && text::equalsIgnoreCase(r.name, "COW");
  r.isDesolator = r.type == ObjectType::Infantry && text::equalsIgnoreCase(r.name, "DESO");
  // readLocomotion keeps this value when the section has no Locomotor key. The choice reaches
  // further than the locomotor itself: for Statue that method skips the speed type, and the
  // divisor used to convert Speed depends on it as well.
  r.locomotor = building ? LocomotorType::Statue : LocomotorType::Chrono;
}

// Fields that only some object types have.
void applyTypeRestrictions(TechnoRules& r) {
  // Undoes what the field table may have read for a type that cannot use it, so it must run after
  // the table. ReverseEngineersVictims=yes on a vehicle, for instance, ends up false, and no
  // warning is logged.
  bool building = r.type == ObjectType::Building;
  if (!building) r.reverseEngineersVictims = false;
  if (!building) r.lightningRod = false;
  // Infantry and vehicles keep the value that was read; buildings, aircraft and other types are
  // forced to false.
  if (r.type != ObjectType::Infantry && r.type != ObjectType::Vehicle) r.canBeReversed = false;
  if (r.type != ObjectType::Infantry) r.isCow = false;
  if (r.type != ObjectType::Infantry) r.isDesolator = false;
  // This one forces a flag on instead of off: Organic=no has no effect for infantry. Cyborgs are
  // covered too, so code that has to tell them apart must look at the cyborg flag, as
  // defaultEmpImmunity does.
  if (r.type == ObjectType::Infantry) r.organic = true;
}

// Settles the locomotor first, because the default speed type and the divisor for Speed both
// follow from it. It also uses consideredAircraft and crusher, so the field table must have been
// read before this is called.
void readLocomotion(const IniSection& s, TechnoRules& r) {
  if (s.has("Locomotor")) {
    r.locomotorClsId = s.getString("Locomotor");
    // An id that matches no locomotor does not stop the load: it is logged and the record gets
    // Unsupported. The written id stays in locomotorClsId either way, so a dump shows what the
    // section asked for.
    std::optional<LocomotorType> locomotor = locomotorFromClassId(r.locomotorClsId);
    if (!locomotor) {
      log::warn("Rules", "Object rules \"{}\" has unsupported Locomotor \"{}\"", r.name, r.locomotorClsId);
    }
    r.locomotor = locomotor.value_or(LocomotorType::Unsupported);
  }
  // For Statue the speed type is left untouched, and a written SpeedType key is not looked at.
  if (r.locomotor != LocomotorType::Statue) {
    r.speedType = defaultSpeedType(r.locomotor, r.type, r.consideredAircraft, r.crusher);
    // The fallback of -1 stands for a key that gave no usable value, in which case the default
    // derived above remains. With a real SpeedType as the fallback, that case could not be told
    // from a written value.
    int written = s.getEnumValue("SpeedType", -1, enumTable<SpeedType>(), {.caseInsensitive = true});
    if (written >= 0) r.speedType = static_cast<SpeedType>(written);
  }
  // The divisor depends on the locomotor, so this must stay below the block that settles it. By
  // the formula in object_rules.h, a divisor of 100 would turn Speed=50 into 128 leptons per tick,
  // and Speed=200 would be capped at 256.
  r.speed = iniSpeedToLeptonsPerTick(s.getNumber("Speed", 0), speedDivisor(r.locomotor));
  r.movementZone = s.getEnum<MovementZone>("MovementZone", MovementZone::Normal, enumTable<MovementZone>(),
                                           {.aliases = kMovementZoneAliases});
  // Zero and a missing key mean the same here: flightLevel is not assigned, so the record does not
  // show a level of 0 as if it had been chosen.
  double flightLevel = s.getNumber("FlightLevel", 0);
  if (flightLevel != 0) r.flightLevel = flightLevel;
}

// Weapon1..WeaponN and EliteWeapon1..EliteWeaponN for N up to `WeaponCount`:
// only the keys that exist are visited.
void readNumberedWeapons(const IniSection& s, TechnoRules& r) {
  // Walks the section's entries instead of counting up to WeaponCount, so a huge count costs
  // nothing and gaps are fine: with Weapon1 and Weapon3 written, the map holds just the keys 1 and
  // 3.
  for (const auto& [key, value] : s.entries()) {
    std::map<int64_t, std::string>* into = &r.weapons;
    // The plain prefix is tried first. EliteWeapon2 does not start with Weapon, so it falls
    // through to the second test, which also switches the target map.
    std::optional<int64_t> n = numberAfterPrefix(key, "Weapon");
    if (!n) {
      n = numberAfterPrefix(key, "EliteWeapon");
      into = &r.eliteWeapons;
    }
    // weaponCount is a double, hence the cast for the comparison. With WeaponCount=3, Weapon3 is
    // kept while Weapon0 and Weapon4 are skipped. The count comes from the field table, so reading
    // the weapons before the table would apply the default limit instead of the written one.
    if (!n || *n < 1 || static_cast<double>(*n) > r.weaponCount) continue;
    std::string name = weaponName(s, key);
    // A key with an empty name leaves no entry, so the lookups by index treat it like a key that
    // was not written.
    if (!name.empty()) (*into)[*n] = std::move(name);
  }
}

// Returns a set so that an ability listed twice counts once and the constructor can merge the
// veteran and elite lists by plain insertion. The order in which the section lists them is lost.
std::set<VeteranAbility> abilities(const IniSection& s, std::string_view key) {
  std::vector<VeteranAbility> listed = s.getEnumArray<VeteranAbility>(key, {}, enumTable<VeteranAbility>());
  return {listed.begin(), listed.end()};
}

// x, y, z as the world offset (x, z / sqrt 2, y); malformed text keeps 0,0,0.
WorldOffset smokeOffset(const IniSection& s, const std::string& name) {
  // A missing key is a normal case and gives zeros in silence; the warning below is kept for a key
  // that is there but holds too few numbers.
  if (!s.has("DamageSmokeOffset")) return {};
  std::vector<double> values = s.getNumberArray("DamageSmokeOffset");
  if (values.size() < 3) {
    log::warn("Rules", "[{}] DamageSmokeOffset needs three numbers; using 0,0,0.", name);
    return {};
  }
  // For 100,50,200 the result is x 100, y about 141.4 and z 50: the third INI number is divided by
  // the square root of 2 and moves to the middle. Numbers after the third are ignored.
  return {values[0], values[2] / std::sqrt(2.0), values[1]};
}

// Works out the EMP immunity of a section that does not write ImmuneToEMP. Buildings start from
// immune and lose it for one of several reasons, while infantry and the other types turn on a
// single flag. It reads fields filled by the table and settled by the type restrictions, so it
// must be called after both.
bool defaultEmpImmunity(const TechnoRules& r) {
  switch (r.type) {
    case ObjectType::Building: {
      // Powered=yes with Power=-50 makes a building that EMP can affect. Power=100 or Powered=no
      // fails this test, though one of the other conditions may still remove the immunity.
      bool poweredConsumer = r.powered && r.power < 0;
      // Super weapons can be named through two single keys or through the list, so all three
      // places have to be checked.
      bool superWeapon = !r.superWeapon.empty() || !r.superWeapon2.empty() || !r.superWeapons.empty();
      // One true condition is enough to lose the immunity. A building with none of these
      // functions, such as a plain wall section without power drain, gets true. A new building
      // function that EMP should switch off has to be added to this expression.
      return !(poweredConsumer || r.radar || r.spySat || superWeapon || !r.undeploysInto.empty() ||
               !r.powersUnit.empty() || r.gapGenerator || r.sensors || r.sensorArray || r.laserFencePost);
    }
    case ObjectType::Infantry:
      // The organic flag cannot decide this case, since applyTypeRestrictions has set it for
      // cyborg and ordinary infantry alike.
      return !r.cyborg;
    default:
      // Vehicles and aircraft end up here: an organic one is immune, another one is not.
      return r.organic;
  }
}

// X + "TurretWeapon" with X + "TurretIndex": weapon index to turret index.
std::map<int64_t, int64_t> turretIndexes(const IniSection& s) {
  // Pairs two keys by the text in front of their suffixes. RepairTurretWeapon=1 with
  // RepairTurretIndex=2 gives the entry 1 to 2, so weapon index 1 uses turret 2. The front text
  // serves just to find the partner and is not kept.
  constexpr std::string_view kWeaponSuffix = "TurretWeapon";
  std::map<int64_t, int64_t> indexes;
  for (const auto& [key, value] : s.entries()) {
    // At least one character must stand before the suffix, so a bare TurretWeapon key is passed
    // over. The suffix matches in any letter case.
    if (key.size() <= kWeaponSuffix.size() || !text::endsWithIgnoreCase(key, kWeaponSuffix)) continue;
    std::string prefix = key.substr(0, key.size() - kWeaponSuffix.size());
    std::string indexKey = prefix + "TurretIndex";
    // A weapon key with no partner is dropped and not mapped to turret 0, so a lookup can tell a
    // missing mapping from a real turret 0.
    if (!s.has(indexKey)) continue;
    // Fractions are cut off. When two front texts give the same weapon index, the later entry of
    // the section replaces the earlier one.
    indexes[truncateToInteger(s.getNumber(key, 0))] = truncateToInteger(s.getNumber(indexKey, 0));
  }
  return indexes;
}

// Looks the names up in the catalogue and stores an index beside each. A name the catalogue lacks
// stays in the result with index -1, which keeps the length and order of the written list, so
// users of the index must test for -1 before they use it as a position.
std::vector<DamageParticleSystem> resolveSystems(const std::vector<std::string>& names,
                                                 const ParticleCatalogue& particles) {
  std::vector<DamageParticleSystem> systems;
  for (const std::string& name : names) {
    const ParticleSystemType* system = particles.findSystem(name);
    systems.push_back({name, system ? system->index : -1});
  }
  return systems;
}

// The damage systems that behave like `kind`; all of them when none says.
std::vector<DamageParticleSystem> systemsBehavingLike(const std::vector<DamageParticleSystem>& systems,
                                                      const ParticleCatalogue& particles,
                                                      std::string_view kind) {
  // Remembers whether a listed system states a behaviour at all, matching or not. This separates
  // an empty answer, where behaviours are stated but none is of this kind, from the fallback to
  // the full list, where none is stated.
  bool anyBehaviour = false;
  std::vector<DamageParticleSystem> matching;
  for (const DamageParticleSystem& entry : systems) {
    // The stored index is used directly as a position in particles.systems, so the index that
    // findSystem reports and the order of that vector must agree. The sign test has to come before
    // the cast, which would turn -1 into a huge position.
    const ParticleSystemType* system =
        entry.systemIndex >= 0 ? &particles.systems[static_cast<size_t>(entry.systemIndex)] : nullptr;
    // Unknown systems and systems without a behaviour are passed over here. They reach the result
    // just through the fallback at the end.
    if (!system || !system->behavesLike) continue;
    anyBehaviour = true;
    if (text::equalsIgnoreCase(*system->behavesLike, kind)) matching.push_back(entry);
  }
  // Take A as smoke, B as spark and C with no behaviour: asked for smoke, the result is A alone.
  // If none of the three stated a behaviour, smoke and spark would both get A, B and C.
  return anyBehaviour ? matching : systems;
}

// Fills the general, smoke and spark lists. The general list comes first because the other two
// fall back on it. aresDamageParticles must be settled before the call, since its names take
// precedence over the fallback.
void resolveDamageParticles(TechnoRules& r, const ParticleCatalogue& particles) {
  r.damageParticleSystems = resolveSystems(r.damageParticleSystemNames, particles);
  // Points into the record's own optional, or is null when the section had no such keys, which is
  // why the tests below check it before they follow it.
  const AresDamageParticles* keys = r.aresDamageParticles ? &*r.aresDamageParticles : nullptr;
  // A non-empty explicit list is taken as written, without a look at how its systems behave. An
  // empty one counts as not given and leads to the filtered general list. The spark list below
  // follows the same rule.
  r.damageSmokeParticleSystems = keys && !keys->damageSmokeParticleSystems.empty()
                                     ? resolveSystems(keys->damageSmokeParticleSystems, particles)
                                     : systemsBehavingLike(r.damageParticleSystems, particles, "smoke");
  r.damageSparksParticleSystems = keys && !keys->damageSparksParticleSystems.empty()
                                      ? resolveSystems(keys->damageSparksParticleSystems, particles)
                                      : systemsBehavingLike(r.damageParticleSystems, particles, "spark");
  bool cyborgInfantry = r.type == ObjectType::Infantry && r.cyborg;
  // Cyborg infantry sparks by default. A written value wins even when it is false, because the
  // test asks whether damageSparks holds a value and not whether that value is true.
  r.damageSparks = keys && keys->damageSparks ? *keys->damageSparks : cyborgInfantry;
}

// Fills the extension parts of the record. A guarded part whose keys do not occur stays empty, and
// toJson writes it as null. The type and the damage particle names must already be in place, so
// the constructor calls this last.
void readExtensionGroups(const IniSection& s, TechnoRules& r, const GeneralRules& general,
                         const ParticleCatalogue& particles) {
  bool building = r.type == ObjectType::Building;
  // One pass finds the groups present; sections without extension keys skip
  // every optional reader.
  uint32_t groups = presentExtensionGroups(s);
  // The bit guards the reader, so a new optional group needs a bit from presentExtensionGroups as
  // well as a line here; without the bit its keys would be ignored.
  if (groups & kSpotlightGroup) r.aresSpotlight = readSpotlight(s);
  if (groups & kPassengerGroup) r.passengerExtension = readPassengerExtension(s);
  if (groups & kAntaresGroup) r.aresAntaresType = readAntaresType(s);
  // Runs without a group test and takes the object type and GeneralRules besides the section. The
  // record therefore gets this value even when no such key is written, and toJson dumps it without
  // a null case.
  r.prismForwarding = readPrismForwarding(s, r.type, general);
  if (groups & kAresTechnoGroup) r.ares = readAresTechno(s);
  if (groups & kUrbanCombatGroup) r.aresUrbanCombat = readUrbanCombat(s);
  if (groups & kAttachEffectGroup) r.aresAttachEffect = readAttachEffect(s);
  if (groups & kChronoshiftGroup) r.aresChronoshift = readChronoshift(s);
  // Missile keys on a vehicle or a building are ignored even though their bit is set.
  if ((groups & kCustomMissileGroup) && r.type == ObjectType::Aircraft)
    r.aresCustomMissile = readCustomMissile(s);
  if (groups & kBountyGroup) r.aresBounty = readBounty(s);
  if (groups & kVeterancyGroup) r.aresVeterancy = readVeterancy(s);
  if (groups & kInsigniaGroup) r.aresInsignia = readInsignia(s, general.enemyInsignia);
  // Copied to the top level so that callers need not ask whether the insignia group exists: its
  // own value counts when there is one, otherwise the general setting. readInsignia receives that
  // same setting.
  r.insigniaShowEnemy = r.aresInsignia ? r.aresInsignia->showEnemy : general.enemyInsignia;
  if (groups & kChronoPrisonGroup) r.aresChronoPrison = readChronoPrisonTechno(s);
  // A building gets spyEffect and aresBuilding with no group test, so both are filled even when no
  // such key is written. For other types aresBuilding stays empty and spyEffect keeps its default
  // state.
  if (building) {
    r.spyEffect = readSpyEffect(s);
    r.aresBuilding = readAresBuilding(s);
    if (groups & kSelfHealGrantGroup) r.aresSelfHealGrant = readSelfHealGrant(s);
  }
  if (groups & kUnitGroup) r.aresUnit = readAresUnit(s);
  // Lifts the cloning and saboteur values to the top level of the record. Without unit extension
  // keys these fields keep their declared defaults.
  if (r.aresUnit) {
    r.cloneable = r.aresUnit->clone.cloneable;
    r.clonedAt = r.aresUnit->clone.clonedAt;
    r.clonedAs = r.aresUnit->clone.clonedAs;
    r.saboteur = r.aresUnit->other.saboteur;
  }
  r.isDesolatorRadDependant = extensionBool(s, "IsDesolator.RadDependant", false);
  // This read must stay above resolveDamageParticles, which looks at its result to choose between
  // explicit names and the filtered list. The resolving step has no guard because it also fills
  // the general list, which does not depend on the group.
  if (groups & kDamageParticlesGroup) r.aresDamageParticles = readDamageParticles(s);
  resolveDamageParticles(r, particles);
}

// Whether a list of country names holds `country` (spaces around either ignored).
bool namesCountry(const std::vector<std::string>& names, std::string_view country) {
  // The wanted name is trimmed once, before the search, and each listed name as it is compared.
  // Letter case is ignored too. An empty list matches no country, so callers for whom an empty
  // list means everyone must test for that themselves.
  std::string_view wanted = text::trim(country);
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return text::equalsIgnoreCase(text::trim(name), wanted);
  });
}

}  // namespace

// Builds the record in stages; a statement that uses another field must stay below the one that
// sets it. An unknown locomotor or a malformed smoke offset is logged and replaced, so neither
// stops the record from being built.
TechnoRules::TechnoRules(ObjectType objectType, const IniSection& s, int typeIndex, const Context& context)
    : ObjectRules(objectType, s, typeIndex) {
  applyTypeDefaults(*this, context.general);
  kTechnoFields.read(s, *this);
  applyTypeRestrictions(*this);

  // This is a copy and not a link: a later change to cost does not carry over.
  effectiveCost = cost;
  aiBasePlanningSideId = s.getNumber("AIBasePlanningSide", -1);
  // An index that matches no side, such as the fallback of -1, leaves the name untouched while the
  // number itself is still kept in aiBasePlanningSideId.
  if (const SideRules* side = context.sides.byIndex(aiBasePlanningSideId)) aiBasePlanningSide = side->name;
  for (const std::string& name : s.getArray("Operator")) {
    // The marker sets a flag and is not stored as a type name. It must match in upper case, but
    // spaces around it are ignored. A list such as _ANY_,E1 sets the flag and also keeps E1.
    if (text::trim(name) == "_ANY_") {
      operatorAny = true;
    } else {
      operatorTypes.push_back(name);
    }
  }
  // The section has no need to name the naval factory itself: Naval=yes with Factory=UnitType on a
  // building becomes NavalUnitType. Both fields come from the table, so this must follow it.
  if (type == ObjectType::Building && naval && factory == FactoryType::UnitType)
    factory = FactoryType::NavalUnitType;
  // A repairing object needs at least one dock. A count of 0 is raised to 1, while 3 stays 3.
  if (unitRepair) numberOfDocks = std::max(1.0, numberOfDocks);
  // A special case fixed to one building name. It can be occupied even if its section says
  // CanBeOccupied=no, and it gets an occupant power bonus of 100. A written MaxNumberOccupants is
  // respected; without the key the limit is 5.
  if (type == ObjectType::Building && text::equalsIgnoreCase(name, "YAPOWR")) {
    canBeOccupied = true;
    if (!s.has("MaxNumberOccupants")) maxNumberOccupants = 5;
    occupantsPowerBonus = 100;
  }
  // The key's presence decides, not its value: TurretCount=0 together with Turret=yes stays 0,
  // while Turret=yes alone gives 1.
  if (!s.has("TurretCount")) turretCount = turret ? 1 : 0;
  veteranAbilities = abilities(s, "VeteranAbilities");
  // Elite units keep what they had as veterans. If the veteran list holds A and B and the elite
  // list holds B and C, the elite set becomes A, B and C.
  eliteAbilities = veteranAbilities;
  for (VeteranAbility ability : abilities(s, "EliteAbilities")) eliteAbilities.insert(ability);
  readNumberedWeapons(s, *this);
  // The registry turns the armor name into the value that is stored, so the written name is not
  // kept on the record and has to be looked up through ini.
  armor = context.armors.resolve(s.getString("Armor"));
  readLocomotion(s, *this);
  // Two keys lead to the same flag, and either one is enough; a no in one does not cancel a yes in
  // the other.
  deployer = s.getBool("Deployer") || s.getBool("IsSimpleDeployer");
  // The key is phrased in the negative, so the flag is stored the other way round: NotHuman=yes
  // gives false.
  isHuman = !s.getBool("NotHuman");

  // Sight never below 0 nor above 11; an engineer-captured building sees 6.
  sight = needsEngineer ? 6 : clampNumber(sight, 0, 11);
  // Both ranges fall back to the sight already limited above, so they must stay below it. Sight=14
  // becomes 11 and gives 11 for both; a building that needs an engineer gives 6. A written range
  // is limited to 0 through 11 in the same way.
  designatorRange = clampNumber(s.getNumber("DesignatorRange", sight), 0, 11);
  inhibitorRange = clampNumber(s.getNumber("InhibitorRange", sight), 0, 11);
  // Objects that are not gunners keep an empty map even if their sections hold matching keys.
  if (gunner) turretIndexesByIfvMode = turretIndexes(s);
  // Without elite keys the elite team repeats the normal one. The two values fall back separately,
  // so a section can raise the team size and keep its type.
  eliteAirstrikeTeam = s.getNumber("EliteAirstrikeTeam", airstrikeTeam);
  eliteAirstrikeTeamType = s.getString("EliteAirstrikeTeamType", airstrikeTeamType);
  // The flag alone cannot tell a written no from a missing key, so the section is asked. A written
  // ImmuneToEMP=no stands even where the derived default would be true.
  if (!s.has("ImmuneToEMP")) immuneToEMP = defaultEmpImmunity(*this);
  // Overrides the Selectable key: an aircraft that cannot land is not selectable even when its
  // section says yes.
  if (type == ObjectType::Aircraft && !landable) selectable = false;
  // The fallback of 4 becomes 4 / 256 * 360 = 5.625 degrees per tick.
  jumpjetTurnRate = iniRotToDegsPerTick(s.getNumber("JumpJetTurnRate", 4));
  // A step and not a scale: a pitch speed of 1 or more gives no pitch at all, and 0.99 gives the
  // full 20.
  pitchAngle = pitchSpeed >= 1 ? 0 : 20;
  damageSmokeOffset = smokeOffset(s, name);
  // An object that enslaves others acts as a refinery with an unloading dock, even against
  // Refinery=no. The dock count is raised to at least 1, as for repairing objects above, because
  // this object need not have unitRepair set.
  if (!enslaves.empty()) {
    refinery = true;
    dockUnload = true;
    numberOfDocks = std::max(1.0, numberOfDocks);
  }
  // The reverse does not hold: with Slaved=no the value read from the Harvester key stays.
  if (slaved) harvester = true;
  readPrerequisites(s, *this);
  // The number in the key is the position in the array, starting at BurstDelay0, and the array's
  // size sets how many keys are recognised. An entry whose key is missing keeps its initial state
  // and does not become 0.
  for (size_t i = 0; i < burstDelay.size(); ++i) {
    std::string key = "BurstDelay" + std::to_string(i);
    if (s.has(key)) burstDelay[i] = s.getNumber(key, 0);
  }
  // Stays last, since it relies on the type, the cyborg flag and the particle names read above.
  readExtensionGroups(s, *this, context.general, context.particles);
}

// An empty owner list means no owner here, unlike the empty requiredHouses list in isAvailableTo,
// which lets everyone through.
bool TechnoRules::hasOwner(std::string_view country) const {
  return namesCountry(owner, country);
}

// An empty requiredHouses list sets no limit. A country named in both lists is refused, because
// both conditions must hold. Owner is not consulted, so callers that need it must ask hasOwner as
// well.
bool TechnoRules::isAvailableTo(std::string_view country) const {
  return (requiredHouses.empty() || namesCountry(requiredHouses, country)) &&
         !namesCountry(forbiddenHouses, country);
}

// Callers count from 0 while the keys count from 1, so index 0 finds Weapon1. Primary and
// Secondary are not consulted, and an index without an entry gives an empty string.
std::string TechnoRules::getWeaponAtIndex(int index) const {
  // Widening to 64 bits before adding 1 avoids overflow at the largest int. An index of -1 looks
  // for 0, which readNumberedWeapons does not store, so it finds nothing.
  auto it = weapons.find(static_cast<int64_t>(index) + 1);
  return it == weapons.end() ? std::string() : it->second;
}

// Does not fall back to the normal weapon: with Weapon2 written but no EliteWeapon2, index 1 gives
// an empty string, and the caller has to choose what to do then.
std::string TechnoRules::getEliteWeaponAtIndex(int index) const {
  auto it = eliteWeapons.find(static_cast<int64_t>(index) + 1);
  return it == eliteWeapons.end() ? std::string() : it->second;
}

// Adds to the base record first the table's fields and then the derived ones. A new table field
// shows up in the dump by itself, but a field set by hand in the constructor needs its own line
// below or it will not appear.
nlohmann::json TechnoRules::toJson() const {
  nlohmann::json out = ObjectRules::toJson();
  kTechnoFields.dump(*this, out);
  // The names come out in the set's order, not as the section listed them, so two sections with
  // the same abilities in a different order dump alike.
  auto abilityNames = [](const std::set<VeteranAbility>& set) {
    nlohmann::json names = nlohmann::json::array();
    for (VeteranAbility ability : set) names.push_back(enumName(ability));
    return names;
  };
  // An id of -1 marks a name the particle catalogue did not know, so such names can be spotted in
  // a dump.
  auto systems = [](const std::vector<DamageParticleSystem>& list) {
    nlohmann::json entries = nlohmann::json::array();
    for (const DamageParticleSystem& entry : list)
      entries.push_back({{"name", entry.name}, {"id", entry.systemIndex}});
    return entries;
  };
  // Writes null for an empty optional instead of leaving the key out, so dumps of different
  // objects have the same keys. The converter is called just when there is a value to pass.
  auto group = [](const auto& optional, auto toJson) {
    return optional ? toJson(*optional) : nlohmann::json(nullptr);
  };
  out["effectiveCost"] = effectiveCost;
  out["aiBasePlanningSide"] = aiBasePlanningSide;
  out["aiBasePlanningSideId"] = aiBasePlanningSideId;
  out["operator"] = operatorTypes;
  out["operatorAny"] = operatorAny;
  out["occupantsPowerBonus"] = occupantsPowerBonus;
  out["veteranAbilities"] = abilityNames(veteranAbilities);
  out["eliteAbilities"] = abilityNames(eliteAbilities);
  // The map has integer keys, which nlohmann::json writes as an array of pairs and not as an
  // object: Weapon1 and Weapon3 come out as two pairs starting with 1 and 3. The elite map and
  // turretIndexesByIfvMode take the same form.
  out["weapons"] = weapons;
  out["eliteWeapons"] = eliteWeapons;
  out["armor"] = armor;
  out["flightLevel"] = fieldJson(flightLevel);
  out["locomotorClsId"] = locomotorClsId;
  out["locomotor"] = locomotor;
  out["speedType"] = fieldJson(speedType);
  out["speed"] = speed;
  out["movementZone"] = movementZone;
  out["deployer"] = deployer;
  out["isHuman"] = isHuman;
  out["isDesolatorRadDependant"] = isDesolatorRadDependant;
  out["designatorRange"] = designatorRange;
  out["inhibitorRange"] = inhibitorRange;
  out["turretIndexesByIfvMode"] = turretIndexesByIfvMode;
  out["eliteAirstrikeTeam"] = eliteAirstrikeTeam;
  out["eliteAirstrikeTeamType"] = eliteAirstrikeTeamType;
  out["dockUnload"] = dockUnload;
  out["jumpjetTurnRate"] = jumpjetTurnRate;
  out["pitchAngle"] = pitchAngle;
  // The numbers are in world order, so the middle one is the scaled third number of the INI value.
  out["damageSmokeOffset"] = {damageSmokeOffset.x, damageSmokeOffset.y, damageSmokeOffset.z};
  out["prerequisiteLists"] = prerequisiteLists;
  // Repeats the first entry of prerequisiteLists, as readPrerequisites sets it.
  out["prerequisite"] = prerequisite;
  out["negativePrerequisite"] = negativePrerequisite;
  out["requiredTheaters"] = requiredTheaters;
  out["stolenTechs"] = stolenTechs;
  out["factoryOwners"] = factoryOwners;
  out["factoryOwnersForbidden"] = factoryOwnersForbidden;
  out["prerequisiteOverride"] = fieldJson(prerequisiteOverride);
  out["builtAt"] = builtAt;
  nlohmann::json bursts = nlohmann::json::array();
  // Unset entries are written too, so a position in this array still matches the number in the
  // BurstDelay key.
  for (const auto& delay : burstDelay) bursts.push_back(fieldJson(delay));
  out["burstDelay"] = bursts;
  out["aresSpotlight"] = group(aresSpotlight, spotlightJson);
  out["passengerExtension"] = group(passengerExtension, passengerExtensionJson);
  out["aresAntaresType"] = group(aresAntaresType, antaresTypeJson);
  out["prismForwarding"] = prismForwardingJson(prismForwarding);
  out["ares"] = group(ares, aresTechnoJson);
  out["aresUrbanCombat"] = group(aresUrbanCombat, urbanCombatJson);
  out["aresAttachEffect"] = group(aresAttachEffect, attachEffectJson);
  out["aresChronoshift"] = group(aresChronoshift, chronoshiftJson);
  out["aresCustomMissile"] = group(aresCustomMissile, customMissileJson);
  out["aresBounty"] = group(aresBounty, bountyJson);
  out["aresVeterancy"] = group(aresVeterancy, veterancyJson);
  out["aresInsignia"] = group(aresInsignia, insigniaJson);
  out["insigniaShowEnemy"] = insigniaShowEnemy;
  out["aresChronoPrison"] = group(aresChronoPrison, chronoPrisonTechnoJson);
  // Written without a null case because the field is a plain member. For an object that is not a
  // building it shows the default state and not values from the section.
  out["spyEffect"] = spyEffectJson(spyEffect);
  out["aresBuilding"] = group(aresBuilding, aresBuildingJson);
  out["aresUnit"] = group(aresUnit, aresUnitJson);
  out["aresSelfHealGrant"] = group(aresSelfHealGrant, selfHealGrantJson);
  out["aresDamageParticles"] = group(aresDamageParticles, damageParticlesJson);
  out["cloneable"] = cloneable;
  out["clonedAt"] = clonedAt;
  out["clonedAs"] = fieldJson(clonedAs);
  out["saboteur"] = saboteur;
  out["damageParticleSystems"] = systems(damageParticleSystems);
  out["damageSmokeParticleSystems"] = systems(damageSmokeParticleSystems);
  out["damageSparksParticleSystems"] = systems(damageSparksParticleSystems);
  out["damageSparks"] = damageSparks;
  return out;
}

}  // namespace veldrun::rules
