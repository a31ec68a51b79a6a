// The rules database: registries whose ids follow list order, the lookups
// and their error texts, the lazy caches on a per-match copy of the INI, the
// weapon list, countries, sides, colours and tech-level overrides.
#include <gtest/gtest.h>

#include "common/log.h"
#include "support/rules/minimal_content.h"

namespace veldrun::rules {
namespace {

// Runs the callable and returns the what() text of the std::exception it throws. A call that
// throws nothing gives the marker "(no error)", so an EXPECT_EQ on the expected text fails and
// shows that no error came. Any value the callable returns is dropped, and an exception of another
// type passes through to the test framework.
template <class Function>
std::string errorOf(Function&& function) {
  try {
    function();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(TypeRegistry, IdsFollowListOrderOnly) {
  // The capture has to exist before readList runs, because the three warnings are raised while the
  // list is read.
  LogCapture log;
  // Two of the five entries are good. "gapowr" repeats GAPOWR in another case, "x" is not a
  // number, and "7[]" makes an array value instead of a string. Each rejected entry is skipped
  // without using up an id.
  IniFile ini("[BuildingTypes]\n0=GAPOWR\n1=GAREFN\n5=gapowr\nx=FOO\n7[]=BAR\n");
  TypeRegistry registry;
  registry.readList(*ini.getSection("BuildingTypes"));
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"GAPOWR", "GAREFN"}));
  EXPECT_EQ(registry.find("GAREFN"), 1);
  EXPECT_TRUE(log.contains("Duplicate type \"gapowr\" in rules section [BuildingTypes]. Skipping."));
  EXPECT_TRUE(log.contains("Non-numeric id \"x\" found in rules section [BuildingTypes]. Skipping."));
  EXPECT_TRUE(log.contains("Non-string type found in rules section [BuildingTypes]. Skipping."));
}

TEST(RulesDatabase, EngineOverridesAppendToTheLists) {
  testing::MinimalMatch match;
  Rules& rules = match.rules();
  // GAGATE_A's key in the override file is 10000; it still takes the next id.
  EXPECT_EQ(rules.buildingTypes.find("GAGATE_A"), static_cast<int>(rules.buildingTypes.size()) - 1);
  EXPECT_EQ(rules.buildingTypes.find("GACNST"), 0);
  EXPECT_TRUE(rules.animationNames.contains("FLYERHELPER"));
  EXPECT_EQ(rules.general.paradrop.paradropPlane, "PDPLANE");
  EXPECT_EQ(rules.audioVisual.flyerHelper, "FLYERHELPER");
  EXPECT_EQ(rules.mpDialogSettings.unitCount, 0);  // the override file's lobby limits
  EXPECT_EQ(rules.mpDialogSettings.crates, false);
  EXPECT_EQ(rules.mpDialogSettings.maxMoney, 30000);
  EXPECT_FALSE(rules.hasObject("GAGATE_A", ObjectType::Building));  // listed, but no section
}

TEST(RulesDatabase, LookupsAndTheirErrors) {
  testing::MinimalMatch match;
  Rules& rules = match.rules();
  // Lookup ignores case, but the record carries the name as the rules list spells it.
  EXPECT_EQ(rules.getObject("mtnk", ObjectType::Vehicle).name, "MTNK");
  EXPECT_EQ(errorOf([&] { rules.getObject("NOPE", ObjectType::Vehicle); }),
            "Missing rules for object \"NOPE\"");
  EXPECT_EQ(errorOf([&] { rules.getBuilding("E1"); }), "Missing rules for building \"E1\"");
  EXPECT_EQ(rules.getTechnoByInternalId(4, ObjectType::Vehicle).name, "MTNK");
  // The object type is rejected before the id matters: 0 would be an ordinary id for a techno
  // type.
  EXPECT_EQ(errorOf([&] { rules.getTechnoByInternalId(0, ObjectType::Terrain); }),
            "Type Terrain is not a techno type");
  EXPECT_EQ(errorOf([&] { rules.getTechnoByInternalId(99, ObjectType::Vehicle); }),
            "Object type \"Vehicle\" with ID \"99\" not found");
  // The flat techno index counts the buildings first, so an index equal to their number is already
  // past them. One more than that is the second entry of the list that follows, E2.
  size_t buildings = rules.buildingTypes.size();
  EXPECT_EQ(rules.getTechnoByIndex(static_cast<double>(buildings) + 1).name, "E2");
  // The index is a double, so two kinds of failure are kept apart: a negative or fractional number
  // is invalid, while a whole number past the end is merely not found. The text for 1e6 must read
  // 1000000, not exponent notation.
  EXPECT_EQ(errorOf([&] { rules.getTechnoByIndex(-1); }), "Invalid techno type ID \"-1\"");
  EXPECT_EQ(errorOf([&] { rules.getTechnoByIndex(1.5); }), "Invalid techno type ID \"1.5\"");
  EXPECT_EQ(errorOf([&] { rules.getTechnoByIndex(1e6); }), "Techno type ID \"1000000\" not found");
  EXPECT_EQ(errorOf([&] { rules.getWeapon("NoGun"); }), "Weapon NoGun is missing ini section");
  EXPECT_EQ(errorOf([&] { rules.getWeaponByInternalId(100000); }),
            "Weapon with internal ID \"100000\" not found");
  EXPECT_EQ(rules.getOverlayId("GEM01"), 1);
  EXPECT_EQ(rules.getOverlayName(0), "GAWALL");
  EXPECT_EQ(errorOf([&] { rules.getOverlayName(7); }), "Invalid overlay id 7");
  EXPECT_EQ(errorOf([&] { rules.getOverlayId("X"); }), "Invalid overlay name X");
  EXPECT_EQ(errorOf([&] { rules.getCountry("Atlantis"); }), "Unknown country Atlantis");
  EXPECT_EQ(errorOf([&] { rules.getTiberium(3); }), "Unknown tiberium type 3");
  EXPECT_EQ(errorOf([&] { rules.getSuperWeapon("Nuke"); }), "Unknown superweapon type \"Nuke\"");
  EXPECT_EQ(rules.getSuperWeapon("ParaDropSpecial").type, SuperWeaponType::ParaDrop);
  EXPECT_EQ(rules.getSuperWeaponActivationId("ParaDropSpecial"), 0);
  EXPECT_EQ(rules.getAnimationName(0), "EXPLOSML");
}

TEST(RulesDatabase, WarheadsAreOneRecordWhateverTheCase) {
  testing::MinimalMatch match;
  Rules& rules = match.rules();
  // Comparing addresses shows that both spellings reach the same record, not two equal ones.
  EXPECT_EQ(&rules.getWarhead("ap"), &rules.getWarhead("AP"));
  LogCapture log;
  // Each error repeats the caller's own spelling, yet the pair gives a single warning, so the
  // memory of what was reported ignores case. The count is taken before findWarhead is called and
  // says nothing about that call.
  EXPECT_EQ(errorOf([&] { rules.getWarhead("Nope"); }), "Unknown warhead Nope");
  EXPECT_EQ(errorOf([&] { rules.getWarhead("NOPE"); }), "Unknown warhead NOPE");
  EXPECT_EQ(log.count(LogLevel::Warn), 1u);  // reported once
  // The sample names all five known warheads of the minimal rules, so a warhead added to or
  // removed from that content changes both the names and the total here.
  EXPECT_TRUE(
      log.contains("Unknown warhead \"Nope\". hasSection=false. Known warheads (sample): AP, HE, SA, Super, "
                   "IvanWH ... total=5"));
  // The find variant answers an unknown name with null where getWarhead throws.
  EXPECT_EQ(rules.findWarhead("nope"), nullptr);
}

TEST(RulesDatabase, LookupsThatAddSectionsLeaveThePreparedIniAlone) {
  testing::MinimalMatch match;
  // Asking for a projectile that has no section does not fail. It adds a section to this match's
  // INI and builds a record from defaults, which is why isAntiGround is already true.
  const ProjectileRules& projectile = match.rules().getProjectile("NoSuchBullet");
  EXPECT_TRUE(projectile.isAntiGround);
  EXPECT_NE(match.rules().getIni().getSection("NoSuchBullet"), nullptr);
  // These two calls also add sections, one for the land type and one for the listed but undefined
  // building. The checks below need them made first.
  match.rules().getLandRules(LandType::Railroad);
  match.rules().ensureMapObjectDefaults("GAGATE_A", ObjectType::Building);
  // This is the content every match is prepared from. If a lookup wrote here instead of into the
  // match's copy, its additions would leak into later matches.
  const IniFile& prepared = match.content.getRules().ini;
  EXPECT_EQ(prepared.getSection("NoSuchBullet"), nullptr);
  EXPECT_EQ(prepared.getSection("Railroad"), nullptr);
  EXPECT_EQ(prepared.getSection("GAGATE_A"), nullptr);

  // The next match starts from the untouched prepared rules.
  rules::MatchContent next = match.content.prepareMatch(*match.source, {});
  EXPECT_EQ(next.rules->getIni().getSection("NoSuchBullet"), nullptr);
}

TEST(RulesDatabase, MapObjectDefaults) {
  testing::MinimalMatch match;
  Rules& rules = match.rules();
  // GAGATE_A has a place in the building list but no section, so this call supplies default values
  // that make a usable record. The numbers checked next are those defaults.
  EXPECT_TRUE(rules.ensureMapObjectDefaults("GAGATE_A", ObjectType::Building));
  const TechnoRules& gate = rules.getBuilding("GAGATE_A");
  EXPECT_EQ(gate.strength, 400);
  EXPECT_EQ(gate.techLevel, -1);
  EXPECT_TRUE(gate.insignificant);
  // The record's index must equal its registry id, otherwise lookups by id and by name would
  // disagree.
  EXPECT_EQ(gate.index, rules.buildingTypes.find("GAGATE_A"));
  // Defaults are given only to names on the type list. A name that has no id is refused with
  // false, not an exception.
  EXPECT_FALSE(rules.ensureMapObjectDefaults("NOTLISTED", ObjectType::Building));
  EXPECT_TRUE(rules.ensureMapObjectDefaults("MTNK", ObjectType::Vehicle));  // has a record already
}

TEST(RulesDatabase, WeaponListOrderIsStable) {
  // Two matches are built separately, because weapon ids are positions in this list: if the order
  // could vary between builds, the same id would mean different weapons.
  testing::MinimalMatch first;
  testing::MinimalMatch second;
  const std::vector<std::string>& weapons = first.rules().weaponTypes.names();
  EXPECT_EQ(weapons, second.rules().weaponTypes.names());
  // Drop-pod weapon, superweapon payload name, then the technos in the order
  // buildings, aircraft, vehicles, infantry; "none" never appears.
  EXPECT_EQ(weapons, (std::vector<std::string>{"DropPodGun", "NukePayload", "M60", "Maverick",
                                               "ParaDropWeapon", "105mm", "DogJaw"}));
  // The id is the position in the list above: DropPodGun is 0, NukePayload 1 and M60 2.
  EXPECT_EQ(first.rules().getWeaponByInternalId(2).name, "M60");

  // Entries of an explicit [WeaponTypes] list come ahead of the collected names, so Laser takes id
  // 0. Not_A_Weapon has no section here and must not get an id.
  testing::MinimalMatch extended("[WeaponTypes]\n0=Laser\n1= none \n2=Not_A_Weapon\n[Laser]\nDamage=5\n");
  EXPECT_EQ(extended.rules().weaponTypes.names().front(), "Laser");
  EXPECT_FALSE(extended.rules().weaponTypes.contains("Not_A_Weapon"));
}

TEST(RulesDatabase, CountriesSidesAndColours) {
  testing::MinimalMatch match;
  Rules& rules = match.rules();
  const CountryRules& americans = rules.getCountry("americans");
  EXPECT_EQ(americans.uiTooltip, "STT:PlayerSideAmerica");
  EXPECT_EQ(americans.sideId, "GDI");
  EXPECT_EQ(americans.networkIndex, 0);
  // The -1 stands in when the name is not registered, so a missing entry fails the comparison
  // instead of dereferencing nothing.
  EXPECT_EQ(rules.countryNetworkIndices.find("Russians") ? *rules.countryNetworkIndices.find("Russians") : -1,
            2);
  // The lobby order and the network index are separate numberings: Russians is at position 1 here
  // but has network index 2. Mixing them up would select another country.
  std::vector<const CountryRules*> lobby = rules.getMultiplayerCountries();
  ASSERT_EQ(lobby.size(), 4u);
  EXPECT_EQ(lobby[1]->name, "Russians");  // by ListIndex
  EXPECT_EQ(rules.getCountryIdByMultiplayerIndex(2), "Alliance");
  // Four countries are offered, so 3 is the last valid index and 4 the first one out of range.
  EXPECT_EQ(errorOf([&] { rules.getCountryByMultiplayerIndex(4); }),
            "Multiplayer country index \"4\" is out of range");
  EXPECT_EQ(rules.getNeutralCountry().name, "Neutral");

  EXPECT_EQ(rules.sideRegistry.sides().size(), 3u);
  // Side names are open-ended strings, and legacySide ties the known ones back to the fixed
  // enumeration.
  EXPECT_EQ(rules.sideRegistry.find("Nod")->legacySide, SideType::Nod);
  EXPECT_EQ(rules.sideRegistry.find("GDI")->uiName, "Name:Allies");

  std::vector<std::pair<std::string, Color>> colours = rules.getMultiplayerColors();
  ASSERT_EQ(colours.size(), 8u);
  EXPECT_EQ(colours[0].first, "Gold");
  EXPECT_EQ(*rules.colors.find("LightGrey"), (Color{170, 170, 170}));

  // The extra text empties the Magenta entry. The match still loads, since it is built outside
  // errorOf, and the failure comes only when the lobby colours are asked for.
  testing::MinimalMatch noMagenta("[Colors]\nMagenta=\n");
  EXPECT_EQ(errorOf([&] { noMagenta.rules().getMultiplayerColors(); }),
            "Multiplayer color \"Magenta\" does not exist in the rules [Colors] section.");
}

TEST(RulesDatabase, CountryFailuresStopLoading) {
  // The temporary match throws from its constructor, so errorOf sees the load error. The three
  // fragments go one step further each time: no section, then a section without Side, then a Side
  // that names no known side.
  EXPECT_EQ(errorOf([] { testing::MinimalMatch("[Countries]\n9=Atlantis\n"); }),
            "Missing ini section for country Atlantis");
  EXPECT_EQ(errorOf([] { testing::MinimalMatch("[Countries]\n9=Atlantis\n[Atlantis]\nUIName=x\n"); }),
            "Missing Side for country \"Atlantis\"");
  EXPECT_EQ(errorOf([] { testing::MinimalMatch("[Countries]\n9=Atlantis\n[Atlantis]\nSide=Martians\n"); }),
            "Unknown side \"Martians\" for country \"Atlantis\"");
}

TEST(RulesDatabase, ListedTiberiumsAndSuperweaponsNeedSections) {
  // A name on either list without a section of its own stops loading, unlike a listed building,
  // which may lack one.
  EXPECT_EQ(errorOf([] { testing::MinimalMatch("[Tiberiums]\n5=Vinifera\n"); }),
            "Missing rules section for tiberium type Vinifera");
  EXPECT_EQ(errorOf([] { testing::MinimalMatch("[SuperWeaponTypes]\n5=LightningStormSpecial\n"); }),
            "Missing rules section for superweapon type LightningStormSpecial");
}

TEST(RulesDatabase, MissingRequiredSectionsAndCategories) {
  // The text is parsed once and kept as the untouched base; each case below works on its own copy.
  IniFile base(testing::kMinimalRulesIni);
  for (std::string_view section : {"General", "AudioVisual", "Powerups", "Colors", "OverlayTypes"}) {
    IniFile copy = base;
    IniFile stripped;
    // Rebuilds the INI section by section in the original order, leaving out the one under test,
    // so the remaining content is the same in every round.
    for (const IniSection* s : copy.getOrderedSections()) {
      if (s->name() != section) stripped.getOrCreateSection(s->name()).mergeWith(*s);
    }
    // Rules is constructed directly from the stripped INI, and the constructor itself must name
    // the section it misses.
    EXPECT_EQ(errorOf([&] { Rules rules(stripped); }), "Missing [" + std::string(section) + "] section");
  }
  IniFile noProc = base;
  // Here [General] stays and only one key goes, which shows that the prerequisite categories are
  // checked one by one and not just the section as a whole.
  noProc.getSection("General")->deleteKey("PrerequisiteProc");
  EXPECT_EQ(errorOf([&] { Rules rules(noProc); }),
            "Missing prerequisite category PrerequisiteProc in [General] section");
}

TEST(RulesDatabase, TechLevelOverrides) {
  testing::MinimalMatch match;
  Rules& rules = match.rules();
  EXPECT_EQ(errorOf([&] { rules.setObjectTechLevelOverride("", 3); }), "Invalid object type identifier");
  EXPECT_EQ(errorOf([&] { rules.setObjectTechLevelOverride("XYZ", 3); }),
            "Unknown object type identifier: XYZ");
  // HTNK is added to the infantry list while it is also a vehicle. An override is given by bare
  // name without a type, so a name found in two lists cannot be resolved and is refused.
  testing::MinimalMatch twice("[InfantryTypes]\n50=HTNK\n");
  EXPECT_EQ(errorOf([&] { twice.rules().setObjectTechLevelOverride("HTNK", 3); }),
            "Ambiguous object type identifier: HTNK");
  // Taken before any override is set, so the later comparison proves that overrides feed into the
  // hash.
  uint32_t before = rules.getObjectTechLevelOverrideHash();
  rules.setObjectTechLevelOverride("mtnk", 7);
  rules.setObjectTechLevelOverride("E1", -1);
  EXPECT_NE(rules.getObjectTechLevelOverrideHash(), before);
  // getObject returns a more general type. The cast to a reference throws std::bad_cast if the
  // record is no techno, which fails the test at once.
  const TechnoRules& tank = dynamic_cast<const TechnoRules&>(rules.getObject("MTNK", ObjectType::Vehicle));
  EXPECT_EQ(rules.getEffectiveObjectTechLevel(tank), 7);

  // The overrides were set with MTNK first and E1 second, but the saved list has Infantry first.
  // Fixed sorting keeps the saved state independent of the order of the calls.
  nlohmann::json state = rules.captureObjectTechLevelOverrideState();
  EXPECT_EQ(state["version"], 1);
  EXPECT_EQ(state["overrides"][0]["type"], "Infantry");  // sorted by object type, then name
  EXPECT_EQ(state["overrides"][1]["name"], "MTNK");

  testing::MinimalMatch other;
  // The second argument asks for strict checking. Equal hashes afterwards show that the saved
  // state carries everything the hash covers.
  other.rules().restoreObjectTechLevelOverrideState(state, true);
  EXPECT_EQ(other.rules().getObjectTechLevelOverrideHash(), rules.getObjectTechLevelOverrideHash());

  // Two kinds of mismatch are told apart. MTNK still exists, but not as a building, so its
  // identity has changed; GONE exists nowhere and is unresolved. Each case edits its own copy of
  // the saved state.
  nlohmann::json changed = state;
  changed["overrides"][1]["type"] = "Building";
  EXPECT_EQ(errorOf([&] { other.rules().validateObjectTechLevelOverrideState(changed, true); }),
            "Object tech level identity changed: Building:MTNK");
  nlohmann::json unknown = state;
  unknown["overrides"][0]["name"] = "GONE";
  EXPECT_EQ(errorOf([&] { other.rules().validateObjectTechLevelOverrideState(unknown, true); }),
            "Unresolved object tech level identity: Infantry:GONE");
  other.rules().restoreObjectTechLevelOverrideState(unknown, false);  // lenient: dropped
  // Restoring replaces the earlier overrides and does not merge with them. This match already held
  // E1 and MTNK; had they been kept, the count would be 2 after GONE was dropped.
  EXPECT_EQ(other.rules().captureObjectTechLevelOverrideState()["overrides"].size(), 1u);
}

TEST(RulesDatabase, ShortRadarListsArePaddedAtLoadTime) {
  // Declared before the match, since the warning is logged while the rules load.
  LogCapture log;
  testing::MinimalMatch match("[General]\nRadarEventDurations=10,20\n");
  const RadarRules& radar = match.rules().general.radar;
  EXPECT_EQ(radar.eventDurations[1], 20);
  // Only positions 0 and 1 are given, so the later event types read 0. Padding keeps every event
  // type a valid index into the list.
  EXPECT_EQ(radar.eventDurations[static_cast<size_t>(RadarEventType::SuperweaponActivated)], 0);
  EXPECT_TRUE(log.contains("RadarEventDurations lists 2 of 7 radar event types"));
}

TEST(RulesDatabase, PositionalListsAreCheckedAtLoadTime) {
  LogCapture log;
  // One list is too short with two numbers, the other too long with four. Both are dropped whole
  // and left empty, whereas the radar durations are padded.
  testing::MinimalMatch match("[Radiation]\nRadColor=0,255\n[AudioVisual]\nChronoBeamColor=1,2,3,4\n");
  EXPECT_TRUE(match.rules().radiation.radColor.empty());
  EXPECT_TRUE(match.rules().audioVisual.chronoBeamColor.empty());
  EXPECT_TRUE(log.contains("[Radiation] RadColor needs three numbers; ignoring it."));
  // The control case: without the extra text the colour is there, so the empty lists above come
  // from the faulty entries and not from missing content.
  EXPECT_EQ(testing::MinimalMatch().rules().radiation.radColor, (std::vector<double>{0, 255, 0}));
}

TEST(RulesDatabase, OversizedNumericKeysAreSkipped) {
  // Twenty nines exceed even a 64-bit unsigned integer, whose largest value is about 1.8e19. Such
  // a key must be skipped without an overflow or an exception, leaving the six countries and three
  // sides of the minimal rules.
  testing::MinimalMatch match(
      "[Countries]\n99999999999999999999=Neutral\n[Sides]\n99999999999999999999=Martians\n");
  EXPECT_EQ(match.rules().countryTypes.size(), 6u);
  EXPECT_EQ(match.rules().sideRegistry.sides().size(), 3u);
}

TEST(RulesDatabase, ParadropSquadsPairTypesWithCounts) {
  LogCapture log;
  // Types and counts pair up by position: E1 with 3, ENGINEER with 0, and E2 with nothing because
  // the second list is shorter. Only E1 remains.
  testing::MinimalMatch match("[General]\nAllyParaDropInf=E1,ENGINEER,E2\nAllyParaDropNum=3,0\n");
  const ParadropRules& paradrop = match.rules().general.paradrop;
  EXPECT_EQ(paradrop.ally.types, std::vector<std::string>{"E1"});  // count 0 dropped, unmatched type left out
  EXPECT_TRUE(log.contains("AllyParaDropInf/Num size mismatch (3, 2)"));
  EXPECT_EQ(paradrop.squadFor(SideType::Yuri, "ThirdSide"), &paradrop.sov);  // no Yuri squad
  EXPECT_EQ(paradrop.squadFor(std::nullopt, "Martians"), nullptr);
  // The same call is repeated on purpose: the total of two warnings below holds only if the second
  // request for the unknown side stays silent.
  EXPECT_EQ(paradrop.squadFor(std::nullopt, "Martians"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Warn), 2u);  // the mismatch, and the unknown side once
}

TEST(RulesDatabase, FakeObjectsCostWhatTheyImitate) {
  // GAFAKE keeps its own Cost of 50, while effectiveCost is taken from GAWEAP, the building named
  // by FakeOf, which gives 2000.
  testing::MinimalMatch match("[BuildingTypes]\n50=GAFAKE\n[GAFAKE]\nCost=50\nFakeOf=GAWEAP\n");
  const TechnoRules& fake = match.rules().getBuilding("GAFAKE");
  EXPECT_EQ(fake.cost, 50);
  EXPECT_EQ(fake.effectiveCost, 2000);
}

}  // namespace
}  // namespace veldrun::rules
