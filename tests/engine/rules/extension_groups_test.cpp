// The extension groups: each switched on only by its keys, with its own
// parsing rules (percentages, rank forms, clamps) and defaults.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/rules/ares/particles.h"
#include "engine/rules/rules_errors.h"
#include "engine/rules/rules_values.h"
#include "support/rules/minimal_content.h"

namespace veldrun::rules {
namespace {

// Builds single object records from short INI bodies and checks which optional extension groups
// come into being and what values they hold. In the fixture's tests, techno() hands a body, a type
// and a name to the builder together with the rules of one minimal match, and the test inspects
// the returned record. Googletest constructs the fixture anew for each test, so nothing built in
// one test reaches the next. Tests that need [General] keys or several sections make their own
// match or INI file. An optional group must be asserted present before it is dereferenced.
class ExtensionFixture : public ::testing::Test {
 protected:
  // Built without additional rules text, which is why the [General] groups are expected to be
  // absent below.
  testing::MinimalMatch match;

  // A member and not a local of techno(), so whatever the builder keeps here lives on after the
  // record is returned.
  IniFile sections;

  // The name matters in two places: warnings quote it, and a building called ATESLA gets prism
  // forwarding without any key.
  TechnoRules techno(ObjectType type, std::string_view body, std::string name = "UNIT") {
    return testing::buildTechno(match.rules(), sections, type, body, name);
  }
};

TEST_F(ExtensionFixture, NoExtensionKeysMeansNoGroups) {
  TechnoRules plain = techno(ObjectType::Building, "Strength=100\nPrimary=M60\nCost=100\n");
  EXPECT_FALSE(plain.aresSpotlight);
  EXPECT_FALSE(plain.passengerExtension);
  EXPECT_FALSE(plain.aresAntaresType);
  EXPECT_FALSE(plain.ares);
  EXPECT_FALSE(plain.aresUrbanCombat);
  EXPECT_FALSE(plain.aresAttachEffect);
  EXPECT_FALSE(plain.aresChronoshift);
  EXPECT_FALSE(plain.aresBounty);
  EXPECT_FALSE(plain.aresVeterancy);
  EXPECT_FALSE(plain.aresInsignia);
  EXPECT_FALSE(plain.aresChronoPrison);
  EXPECT_FALSE(plain.aresUnit);
  EXPECT_FALSE(plain.aresSelfHealGrant);
  EXPECT_FALSE(plain.aresDamageParticles);
  EXPECT_TRUE(plain.aresBuilding);  // always present on buildings
  // Prism forwarding is no optional group, so being off shows as the mode "no" and not as an empty
  // value.
  EXPECT_EQ(plain.prismForwarding.mode, "no");
  EXPECT_FALSE(match.rules().general.aresGeneral);
  EXPECT_FALSE(match.rules().general.aresAI);
}

TEST_F(ExtensionFixture, RankFormsOverrideTheCommonValue) {
  // Only the elite amount is given: ranks 0 and 1 keep the default of 1, and rank 2 reads 3.
  TechnoRules unit = techno(ObjectType::Vehicle, "SelfHealing.EliteAmount=3\n");
  ASSERT_TRUE(unit.aresUnit);
  EXPECT_EQ(forRank(unit.aresUnit->selfHealing.amount, 0), 1);
  EXPECT_EQ(forRank(unit.aresUnit->selfHealing.amount, 1), 1);
  EXPECT_EQ(forRank(unit.aresUnit->selfHealing.amount, 2), 3);
  EXPECT_EQ(forRank(unit.aresUnit->selfHealing.amount, 7), 3);  // elite from level 2 on

  TechnoRules crusher = techno(ObjectType::Vehicle, "CrushDamage=50\nCrushDamage.Veteran=75\n");
  // The veteran key changes the middle entry alone. Elite falls back to the common 50, not to the
  // veteran 75.
  EXPECT_EQ(crusher.aresUnit->crush.damage, (PerRank{50, 75, 50}));

  TechnoRules bounty = techno(ObjectType::Vehicle, "Bounty.Value=100\nBounty.EliteValue=400\n");
  ASSERT_TRUE(bounty.aresBounty);
  EXPECT_EQ(bounty.aresBounty->valueForRank(0), 100);
  EXPECT_EQ(bounty.aresBounty->valueForRank(2), 400);
}

TEST_F(ExtensionFixture, ClampsAndMalformedValues) {
  // 150% is 1.5 and is cut to 1. The multiplier of -2 also comes out as 1, not as 0.
  TechnoRules urban = techno(ObjectType::Building, "UC.PassThrough=150%\nUC.DamageMultiplier=-2\n");
  ASSERT_TRUE(urban.aresUrbanCombat);
  EXPECT_EQ(urban.aresUrbanCombat->passThrough, 1);
  EXPECT_EQ(urban.aresUrbanCombat->damageMultiplier, 1);

  // An index of 32 is refused, not pulled down to a lower one. The separate flag tells this 0
  // apart from an accepted index.
  EXPECT_EQ(techno(ObjectType::Building, "SpyEffect.StolenTechIndex=32\n").spyEffect.stolenTechIndex, 0);
  EXPECT_FALSE(techno(ObjectType::Building, "SpyEffect.StolenTechIndex=32\n").spyEffect.stolenTechIndexSet);
  SpyEffect five = techno(ObjectType::Building, "SpyEffect.StolenTechIndex=5\n").spyEffect;
  EXPECT_EQ(five.stolenTechIndex, 5);
  EXPECT_TRUE(five.stolenTechIndexSet);

  // Facing 40 comes out as 8, which is 40 modulo 32. One number is too few for a cell, yet the
  // key's presence still yields the pair {3, 1}; without the key there is no pair at all.
  TechnoRules dock = techno(ObjectType::Building, "DockUnloadFacing=40\nDockUnloadCell=2\n");
  EXPECT_EQ(dock.aresBuilding->dockUnloadFacing, 8);
  EXPECT_EQ(dock.aresBuilding->dockUnloadCell, (std::pair<int64_t, int64_t>{3, 1}));
  EXPECT_FALSE(techno(ObjectType::Building, "").aresBuilding->dockUnloadCell);

  // Three outcomes in one group: a separation of 0 is raised to 1, "none" leaves the take-off
  // animation empty, and the trailer animation, which has no key here, keeps its default name.
  TechnoRules missile =
      techno(ObjectType::Aircraft, "Missile.TrailerSeparation=0\nMissile.TakeOffAnim=none\n");
  ASSERT_TRUE(missile.aresCustomMissile);
  EXPECT_EQ(missile.aresCustomMissile->trailerSeparation, 1);
  EXPECT_FALSE(missile.aresCustomMissile->takeOffAnim);
  EXPECT_EQ(missile.aresCustomMissile->trailerAnim, "V3TRAIL");
  EXPECT_FALSE(techno(ObjectType::Vehicle, "Missile.Custom=yes\n").aresCustomMissile);  // aircraft only
}

TEST_F(ExtensionFixture, AttachEffectSwitchesOnWithAnyKey) {
  // The presence of the key creates the group even though its value cannot be read. The duration
  // then falls to 0, and the speed multiplier stays at the neutral 1.
  TechnoRules unit = techno(ObjectType::Vehicle, "AttachEffect.Duration=abc\n");
  ASSERT_TRUE(unit.aresAttachEffect);
  EXPECT_EQ(unit.aresAttachEffect->duration, 0);
  EXPECT_EQ(unit.aresAttachEffect->speedMultiplier, 1);

  // Warheads are built straight from their section, without techno(), and follow the same rule: a
  // malformed duration still switches the group on.
  IniFile single("[WH]\nAttachEffect.Duration=abc\n");
  WarheadRules plain("WH", *single.getSection("WH"), match.rules().armorRegistry);
  ASSERT_TRUE(plain.aresAttachEffect);
  EXPECT_EQ(plain.aresAttachEffect->duration, 0);

  // Each repeated key ending in [] adds an element to a list under that name. Cloakable gets one
  // element and ForceDecloak two, which decides whether a boolean can be read from them. The bare
  // "t" counts as true.
  IniFile ini(
      "[WH]\nAttachEffect.Cumulative=t\nAttachEffect.Cloakable[]=y\nAttachEffect.ForceDecloak[]=y\n"
      "AttachEffect.ForceDecloak[]=n\n");
  WarheadRules warhead("WH", *ini.getSection("WH"), match.rules().armorRegistry);
  ASSERT_TRUE(warhead.aresAttachEffect);
  EXPECT_TRUE(warhead.aresAttachEffect->cumulative);
  EXPECT_TRUE(warhead.aresAttachEffect->cloakable);      // a one-element list counts
  EXPECT_FALSE(warhead.aresAttachEffect->forceDecloak);  // a two-element list does not
  EXPECT_EQ(warhead.aresAttachEffect->extensionEntries.size(), 2u);
}

TEST_F(ExtensionFixture, GroupsWithTheirOwnReadingRules) {
  // Has to exist before the record is built, because the warning is logged while the keys are
  // read.
  LogCapture log;
  // "roof" is no accepted attachment, so it is reported and replaced by "body", whereas the
  // negative height becomes 0.
  TechnoRules spotlight = techno(ObjectType::Building,
                                 "HasSpotlight=yes\nSpotlight.AttachedTo=roof\n"
                                 "Spotlight.StartHeight=-10\n");
  ASSERT_TRUE(spotlight.aresSpotlight);
  EXPECT_EQ(spotlight.aresSpotlight->attachedTo, "body");
  EXPECT_EQ(spotlight.aresSpotlight->startHeight, 0);
  EXPECT_TRUE(log.contains("Invalid Spotlight.AttachedTo on UNIT; using body."));

  // Counts are matched to the types by position: E1 gets 2, E2 has the unreadable "x" and gets 1,
  // and ENGINEER has no count and gets 1 as well.
  TechnoRules transport =
      techno(ObjectType::Vehicle,
             "InitialPayload.Types=E1,E2,ENGINEER\nInitialPayload.Nums=2,x\nPassengers.BySize=on\n");
  ASSERT_TRUE(transport.passengerExtension);
  EXPECT_EQ(transport.passengerExtension->initialPayloadCounts, (std::vector<int64_t>{2, 1, 1}));
  EXPECT_TRUE(transport.passengerExtension->bySize);  // "on" is not accepted here: the default stays

  // DeployDir gives 7 because -1.5 becomes -1, and -1 wrapped modulo 8 is 7; going to -2 would
  // give 6. The cost of 12.5 goes up to 13, and the number 2 counts as true.
  TechnoRules antares =
      techno(ObjectType::Vehicle, "DeployDir=-1.5\nBuildTime.Cost=12.5\nRefinery.UseStorage=2\n");
  ASSERT_TRUE(antares.aresAntaresType);
  EXPECT_EQ(antares.aresAntaresType->deployDir, 7);
  EXPECT_EQ(antares.aresAntaresType->buildTime.cost, 13);
  EXPECT_EQ(antares.aresAntaresType->refineryUseStorage, true);

  // The digit in the key is the index for the lookup, so WeaponTurretIndex3 is found with at(3).
  // Its -7 is raised to -1.
  TechnoRules ifv = techno(ObjectType::Vehicle, "WeaponTurretIndex3=-7\nWeaponUIName2=Name:Gun\n");
  ASSERT_TRUE(ifv.ares);
  EXPECT_EQ(ifv.ares->ifv.weaponTurretIndexes.at(3), -1);
  EXPECT_EQ(ifv.ares->ifv.weaponUiNames.at(2), "Name:Gun");

  TechnoRules veteran = techno(ObjectType::Infantry, "Experience.FromAirstrike=2\n");
  ASSERT_TRUE(veteran.aresVeterancy);
  EXPECT_TRUE(veteran.aresVeterancy->fromAirstrike);
  // No key in the body sets this one, so the true is the default of a group that another key
  // switched on.
  EXPECT_TRUE(veteran.aresVeterancy->fromPassengers);
}

TEST(BuildingExtensions, DegradeAndSelfHealGrants) {
  // The same settings appear at two levels: [General] gives the common values, and single
  // buildings override or add to them.
  testing::MinimalMatch match(
      "[General]\nDegrade.Enabled=yes\nDegrade.AmountConsumer=3.9\nDegrade.Percentage=25%\n"
      "InfantryGainSelfHeal=GAPILE\nInfantrySelfHealRate=2\n"
      "[GAREFN]\nDegrade.Amount=7\n[GAPILE]\nUnitsGainSelfHeal=yes\n");
  Rules& rules = match.rules();
  // 3.9 becomes 3: this amount drops its fraction, unlike BuildTime.Cost above, where 12.5 becomes
  // 13.
  EXPECT_EQ(effectiveDegrade(rules.getBuilding("GAPOWR"), rules.general.degradeRules).amount,
            3);  // a consumer
  EXPECT_EQ(effectiveDegrade(rules.getBuilding("GAWALL"), rules.general.degradeRules).amount,
            0);  // no Power key
  // The fallback works field by field: the amount 7 is the refinery's own, while the 25% still
  // comes from [General].
  EffectiveDegrade refinery = effectiveDegrade(rules.getBuilding("GAREFN"), rules.general.degradeRules);
  EXPECT_EQ(refinery.amount, 7);
  EXPECT_EQ(refinery.percentage, 0.25);
  // Default rules have degrading switched off, and that outweighs even the building's own amount
  // of 7.
  EXPECT_EQ(effectiveDegrade(rules.getBuilding("GAREFN"), DegradeRules{}).amount, 0);  // disabled

  AresSelfHealGrant barracks = effectiveSelfHealGrant(rules.getBuilding("GAPILE"), rules.general);
  EXPECT_TRUE(barracks.infantryGainSelfHeal);  // named by the general list
  EXPECT_TRUE(barracks.unitsGainSelfHeal);     // its own key
  EXPECT_EQ(barracks.infantrySelfHealRate, 2);
  EXPECT_FALSE(effectiveSelfHealGrant(rules.getBuilding("GAPOWR"), rules.general).infantryGainSelfHeal);
}

TEST_F(ExtensionFixture, PrismForwardingDefaultsFromTheGeneralRules) {
  // The body is empty, so the name alone turns forwarding on, and the building becomes its own
  // only target.
  TechnoRules prism = techno(ObjectType::Building, "", "ATESLA");
  EXPECT_EQ(prism.prismForwarding.mode, "yes");
  EXPECT_EQ(prism.prismForwarding.maxFeeds, 6);
  EXPECT_EQ(prism.prismForwarding.supportModifier, 1.5);
  EXPECT_EQ(prism.prismForwarding.targets, std::vector<std::string>{"ATESLA"});
  // The limits differ by key: a chain length of -1 is kept, feeds of -5 become 0 and a charge
  // delay of 0 becomes 1. The elite support weapon has no key and takes the normal one.
  TechnoRules custom =
      techno(ObjectType::Building,
             "PrismForwarding=attack\nPrismForwarding.MaxChainLength=-1\nPrismForwarding.MaxFeeds=-5\n"
             "PrismForwarding.SupportWeapon=PrismSupport\nPrismForwarding.ChargeDelay=0\n");
  EXPECT_EQ(custom.prismForwarding.mode, "attack");
  EXPECT_EQ(custom.prismForwarding.maxChainLength, -1);
  EXPECT_EQ(custom.prismForwarding.maxFeeds, 0);
  EXPECT_EQ(custom.prismForwarding.eliteSupportWeapon, "PrismSupport");
  EXPECT_EQ(custom.prismForwarding.chargeDelay, 1);
  // Neither the explicit key nor the name helps a vehicle: forwarding is for buildings.
  EXPECT_EQ(techno(ObjectType::Vehicle, "PrismForwarding=yes\n", "ATESLA").prismForwarding.mode, "no");
}

TEST(GeneralExtensions, ReadFromTheirKeys) {
  // The trailing comma adds no fourth boon, a bare number such as 1000 means money, and "cash" is
  // stored under the kind "money". "none" is dropped from the enablers, and the delay of 2.5
  // becomes 3.
  testing::MinimalMatch match(
      "[General]\nCivilianVehicleMedium=yes\nSecretLab.PossibleBoons=cash:500, Infantry:E1, 1000,\n"
      "AIAttackDelay=2.5\nBountyEnablers=none,GATECH\n");
  const GeneralRules& general = match.rules().general;
  ASSERT_TRUE(general.aresGeneral);
  EXPECT_TRUE(general.aresGeneral->civilianVehicle.medium);
  ASSERT_EQ(general.secretLabRules.boons.size(), 3u);
  EXPECT_EQ(general.secretLabRules.boons[0].kind, "money");
  EXPECT_EQ(general.secretLabRules.boons[0].argument, "500");
  EXPECT_EQ(general.secretLabRules.boons[1].kind, "infantry");
  EXPECT_EQ(general.secretLabRules.boons[1].argument, "E1");
  EXPECT_EQ(general.secretLabRules.boons[2].kind, "money");
  EXPECT_EQ(general.secretLabRules.boons[2].argument, "1000");
  ASSERT_TRUE(general.aresAI);
  EXPECT_EQ(general.aresAI->attackDelay, 3);
  EXPECT_EQ(general.bountyEnablers, std::vector<std::string>{"GATECH"});

  // An empty entry between two others fails the construction of the match, although the trailing
  // comma above is accepted.
  EXPECT_THROW(testing::MinimalMatch("[General]\nSecretLab.PossibleBoons=cash:500,,vehicle:MTNK\n"),
               RulesError);
}

TEST(ExtensionValues, BooleansThatAlsoTakeNumbers) {
  // An empty expectation means that the text is neither a known word nor a number. "0x0" is read
  // as a hexadecimal zero, and "50%" as 0.5, which is not zero and therefore true.
  const struct {
    std::string_view text;
    std::optional<bool> expected;
  } cases[] = {
      {"yes", true}, {"On", true},   {"no", false}, {"OFF", false},          {"2", true},
      {"0", false},  {"0x0", false}, {"50%", true}, {"maybe", std::nullopt},
  };
  for (const auto& c : cases) {
    // A new section for each case, so that no earlier value can answer for a later one.
    IniSection section("S");
    section.set("Flag", std::string(c.text));
    EXPECT_EQ(extensionBoolOrNumber(section, "Flag"), c.expected) << c.text;
  }
  // A missing key gives the same empty result as unreadable text, so callers cannot tell the two
  // apart.
  EXPECT_EQ(extensionBoolOrNumber(IniSection("S"), "Flag"), std::nullopt);
}

TEST(Particles, TypesFollowNextParticleChainsOnce) {
  // [Particles] lists Spark alone; Smoke joins the catalogue through NextParticle. Smoke points
  // back to Spark, so the walk must stop at a type it already has or it would never end.
  IniFile ini(
      "[Particles]\n0=Spark\n[Spark]\nNextParticle=Smoke\nColorList=(255,0,0),(0,255,0)\nStartColor1=1 2 3\n"
      "[Smoke]\nNextParticle=Spark\nBehavesLike=Smoke\n[ParticleSystems]\n0=SmokeSys\n1=SparkSys\n"
      "[SmokeSys]\nHoldsWhat=Smoke\nBehavesLike=Smoke\n[SparkSys]\nHoldsWhat=Nothing\nBehavesLike=Spark\n");
  ParticleCatalogue catalogue = ParticleCatalogue::read(ini);  // Spark -> Smoke -> Spark ends
  ASSERT_EQ(catalogue.types.size(), 2u);
  // Names are found regardless of case. Commas inside the parentheses do not split the list, which
  // leaves two colours and not six parts.
  EXPECT_EQ(catalogue.findType("spark")->colorList.size(), 2u);
  EXPECT_EQ(catalogue.findType("Spark")->startColor1, (Color{1, 2, 3}));
  // The particle is an index into the types: Spark is 0 and Smoke 1. An unknown name gives -1.
  EXPECT_EQ(catalogue.findSystem("SmokeSys")->particle, 1);
  EXPECT_EQ(catalogue.findSystem("SparkSys")->particle, -1);
}

TEST(DamageParticles, ResolvedAgainstTheSystems) {
  // BehavesLike sorts the tank's systems into smoke and sparks. The unknown name has no behaviour,
  // so it stays in the general list only.
  testing::MinimalMatch match(
      "[ParticleSystems]\n0=SmokeSys\n1=SparkSys\n[SmokeSys]\nBehavesLike=Smoke\n[SparkSys]\nBehavesLike="
      "Spark\n"
      "[MTNK]\nDamageParticleSystems=SparkSys,SmokeSys,Unknown\n[E1]\nCyborg=yes\n[E2]\nDamageSparks="
      "no\nCyborg=yes\n");
  // The cast is to a reference, so an object of another kind throws std::bad_cast instead of
  // giving null.
  const TechnoRules& tank =
      dynamic_cast<const TechnoRules&>(match.rules().getObject("MTNK", ObjectType::Vehicle));
  ASSERT_EQ(tank.damageParticleSystems.size(), 3u);
  EXPECT_EQ(tank.damageParticleSystems[2].systemIndex, -1);  // unknown: just its name
  ASSERT_EQ(tank.damageSmokeParticleSystems.size(), 1u);
  EXPECT_EQ(tank.damageSmokeParticleSystems[0].name, "SmokeSys");
  ASSERT_EQ(tank.damageSparksParticleSystems.size(), 1u);
  EXPECT_EQ(tank.damageSparksParticleSystems[0].name, "SparkSys");
  // Listing systems does not create the extension group; E2 below gets it with a DamageSparks key.
  EXPECT_FALSE(tank.aresDamageParticles);
  // E1 sets only Cyborg and still has sparks. E2 is a cyborg too, but its explicit "no" wins.
  EXPECT_TRUE(
      dynamic_cast<const TechnoRules&>(match.rules().getObject("E1", ObjectType::Infantry)).damageSparks);
  const auto& e2 = dynamic_cast<const TechnoRules&>(match.rules().getObject("E2", ObjectType::Infantry));
  EXPECT_FALSE(e2.damageSparks);
  EXPECT_TRUE(e2.aresDamageParticles);
}

}  // namespace
}  // namespace veldrun::rules
