/*
 * Maps option keys to the extension features they belong to. The table is built once and never
 * changes; the whole list is handed out as a span, and a single key is looked up by testing it
 * against each feature's patterns in table order. No state is kept between lookups.
 */
#include "engine/mods/scan/ares_features.h"

#include <algorithm>

#include "common/text.h"

namespace veldrun::mods {

namespace {

// Neither value claims a working feature: both leave implemented and runtimeImplemented false, and
// only parserImplemented tells them apart.
constexpr FeatureSupport kParsed{false, true, false};
constexpr FeatureSupport kNotSupported{false, false, false};

// The last characters of a pattern choose the comparison, and every form ignores case. "Bounty.*"
// keeps its dot when the star is cut, so "bounty.value" matches but "BountyEnablers" and plain
// "Bounty" do not, which is why the table lists those two separately.
bool matches(std::string_view key, std::string_view pattern) {
  if (pattern.ends_with(".*")) return text::startsWithIgnoreCase(key, pattern.substr(0, pattern.size() - 1));
  if (pattern.ends_with('#')) {
    std::string_view stem = pattern.substr(0, pattern.size() - 1);
    // The size test is needed because an empty rest holds no non-digit and would pass below.
    // "WeaponUIName#" accepts "WeaponUIName12" but neither "WeaponUIName" nor "WeaponUIName1a".
    if (!text::startsWithIgnoreCase(key, stem) || key.size() == stem.size()) return false;
    std::string_view digits = key.substr(stem.size());
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
  }
  // A star without a dot before it also accepts the bare stem: "CrushDamage*" matches
  // "CrushDamage" as well as any longer key that starts so.
  if (pattern.ends_with('*')) return text::startsWithIgnoreCase(key, pattern.substr(0, pattern.size() - 1));
  return text::equalsIgnoreCase(key, pattern);
}

const std::vector<AresFeature>& catalogue() {
  // Built on the first call and kept until the program ends, so spans and pointers into it stay
  // valid as long as nothing alters it. The ids, names and keys are views of string literals; an
  // entry made from a temporary string would dangle.
  static const std::vector<AresFeature> features = {
      {"ifv",
       "IFV, powered units and manual control",
       {"PoweredBy", "IFVMode", "VoiceIFVRepair", "Parachute.Anim", "NoManualFire", "NoSelfGuardArea",
        "WeaponTurretIndex#", "WeaponUIName#"},
       kParsed},
      {"urban-combat",
       "Urban combat and rubble",
       {"UC.PassThrough", "UC.FatalRate", "UC.DamageMultiplier", "Bunker.Raidable", "IsTrench",
        "CanBeOccupiedBy", "Rubble.Destroyed*", "Rubble.Intact*"},
       kParsed},
      {"attach-effect", "Attached effects", {"AttachEffect.*"}, kParsed},
      {"chronoshift",
       "Chronoshift rules",
       {"Chronoshift.Allow", "Chronoshift.IsVehicle", "Chronoshift.Crushable"},
       kParsed},
      {"custom-missile", "Custom missiles", {"Missile.*"}, kParsed},
      {"bounty", "Bounties", {"Bounty", "Bounty.*", "BountyEnablers"}, kParsed},
      {"veterancy", "Veterancy sources", {"Experience.*", "GlobalVeteranRatio"}, kParsed},
      {"insignia", "Custom insignia", {"Insignia.*", "InsigniaFrame.*"}, kParsed},
      {"chrono-prison",
       "Abduction and passenger turrets",
       {"PassengerTurret", "ImmuneToAbduction", "Abductor", "Abductor.*"},
       kParsed},
      {"spy-effect", "Spy effects", {"SpyEffect.*"}, kParsed},
      {"building",
       "Building extensions",
       {"DockUnloadCell",
        "DockUnloadFacing",
        "SolidLevel",
        "CloningFacility",
        "Factory.ExplicitOnly",
        "GateUpSound",
        "GateDownSound",
        "IsPassable",
        "LostEvaEvent",
        "Message.Capture",
        "Message.Lost",
        "Fake",
        "ProduceCashDisplay",
        "Cursor.Spy",
        "Tunnel",
        "AIBuildCounts",
        "AIExtraCounts",
        "ImmuneToSaboteurs",
        "BuildupTime",
        "SellTime",
        "MassSelectable",
        "UnitSell",
        "EngineerRepairable",
        "AIInnerBase",
        "PrerequisiteOverride",
        "IsDesolator.RadDependant",
        "Academy.*"},
       kParsed},
      {"degrade", "Building degradation", {"Degrade.*"}, kParsed},
      {"unit",
       "Unit extensions",
       {"SelfHealing.*",
        "CloakSound",
        "DecloakSound",
        "Cloakable.*",
        "FallRate.*",
        "TiberiumProof",
        "TiberiumRemains",
        "TiberiumSpill",
        "TiberiumTransmogrify",
        "Carryall.*",
        "Cloneable",
        "ClonedAt",
        "ClonedAs",
        "Crashable",
        "CrashSpin",
        "AirRate",
        "CivilianEnemy",
        "GroupAs",
        "EnemyUIName",
        "TurretROT",
        "FactoryPlant.Multiplier",
        "IsBomb",
        "Saboteur",
        "CanPassiveAquire.*",
        "CanPassiveAcquire.*",
        "ReloadRate",
        "ReloadAmount",
        "EmptyReloadAmount",
        "NoAmmoAmount",
        "NoAmmoWeapon",
        "OmniCrusher.Aggressive",
        "CrushDamage*",
        "Berserk.ROFMultiplier",
        "ImmuneToBerserk",
        "Assaulter.Level"},
       kParsed},
      {"self-heal-grant",
       "Self-healing granted by buildings",
       {"InfantryGainSelfHeal", "UnitsGainSelfHeal", "InfantrySelfHealRate", "UnitsSelfHealRate",
        "AIVsHumanInfantrySelfHeal", "AIVsHumanUnitsSelfHeal", "AIVsHumanRocketSelfHeal",
        "AllowSelfHealRate"},
       kParsed},
      {"secret-lab",
       "Secret lab boons",
       {"SecretLab.*", "Secret.RequiredHouses", "Secret.ForbiddenHouses"},
       kParsed},
      {"general",
       "General extension rules",
       {"RevealSpecialUnits*", "CivilianVehicle*", "AIAlwaysUsesShield", "AIHoldGround", "AIPreatyForWar",
        "AIAttackDelay", "AICanRepair", "AIBuildPower", "AICanBuildExtraPower", "AIFirstTimeInit",
        "AINoTibFactor", "AICanMakeWall", "CanWallCheat"},
       kParsed},
      {"superweapons", "New superweapon types", {"SW.*"}, kNotSupported},
      {"warhead-versus", "Per-armor warhead overrides", {"Versus.*"}, kNotSupported},
  };
  return features;
}

}  // namespace

std::span<const AresFeature> aresFeatures() {
  return catalogue();
}

// The first feature with a matching pattern wins, so if two rows ever overlap, the earlier one
// takes the key. "Versus.x" belongs to warhead-versus, while plain "Versus" fits no pattern and
// gives nullptr.
const AresFeature* aresFeatureOfKey(std::string_view key) {
  for (const AresFeature& feature : catalogue()) {
    if (std::any_of(feature.keys.begin(), feature.keys.end(),
                    [&](std::string_view pattern) { return matches(key, pattern); })) {
      return &feature;
    }
  }
  return nullptr;
}

}  // namespace veldrun::mods
