// Building the rules database and every record (objects, and all weapons,
// warheads and projectiles they name) from a generated rules INI of about
// 700 KB, as a match start does from the prepared INI.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/embedded_files.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/rules.h"
#include "support/rules/minimal_rules_ini.h"

namespace {

using veldrun::IniFile;
using veldrun::rules::Rules;

// One techno section with the keys a real unit of the game typically sets.
std::string technoSection(const std::string& name, int i, bool building) {
  // The leading newline ends whatever line the text so far stops on, so the section header starts
  // a line of its own.
  std::string s = "\n[" + name + "]\n";
  s += "UIName=Name:" + name + "\nName=Generated " + name + "\nImage=" + name + "\n";
  s += "Prerequisite=" + std::string(building ? "POWER" : "FACTORY,RADAR") + "\n";
  // These names must exist as sections: the modulus 400 equals the number of [WeaponN] sections
  // generatedRules writes. For i = 319, the largest index it passes, the unit gets Weapon319,
  // Weapon326 and, as its elite weapon, Weapon322.
  s += "Primary=Weapon" + std::to_string(i % 400) + "\nSecondary=Weapon" + std::to_string((i + 7) % 400) +
       "\n";
  s += "ElitePrimary=Weapon" + std::to_string((i + 3) % 400) + "\n";
  s += "Strength=" + std::to_string(100 + i % 900) +
       "\nCategory=AFV\nArmor=heavy\nTechLevel=" + std::to_string(i % 11) +
       "\nSight=" + std::to_string(4 + i % 6) + "\n";
  s += "Speed=" + std::to_string(4 + i % 5) + "\nCrusher=yes\nOwner=Americans,Alliance,Russians\n";
  // The multiplication comes before the remainder, so the cost is 200 + ((i * 7) % 2800). For i =
  // 319 that is 200 + 2233 = 2433.
  s += "Cost=" + std::to_string(200 + i * 7 % 2800) + "\nPoints=25\nROT=5\nIsSelectableCombatant=yes\n";
  s += "Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}\nMovementZone=Normal\nThreatPosed=20\n";
  s += "DamageParticleSystems=SparkSys,SmallGreySSys\nVeteranAbilities=STRONGER,FIREPOWER,ROF\n";
  s += "EliteAbilities=SELF_HEAL,STRONGER,FIREPOWER,ROF\nVoiceSelect=TankSelect\nVoiceMove=TankMove\n";
  s += "VoiceAttack=TankAttackCommand\nDieSound=GenVehicleDie\nMoveSound=TankMoveStart\nMaxDebris=3\n";
  s += "DebrisTypes=TIRE\nDebrisMaximums=4\nLeadershipRating=5\nSize=3\nAccelerates=false\nWeight=3.5\n";
  if (building) s += "Power=-50\nFoundation=3x3\nBuildCat=Combat\nCapturable=true\nRepairable=yes\n";
  // Every fourth section (i = 0, 4, 8 and so on) gets these extra keys, whatever kind of object it
  // describes, so the sections are not all of one shape.
  if (i % 4 == 0) s += "Turret=yes\nTurretAnim=TURRET\nSelfHealing.Rate=2\nBounty.Value=50\nPassengers=5\n";
  return s;
}

// Puts the INI text together by appending to the minimal rules: first the type lists, then a
// section for each listed object, then the weapons, projectiles and warheads those sections lead
// to. The counts are repeated as plain numbers, so a change to one loop needs the same change
// wherever its names are used.
std::string generatedRules() {
  std::string text(veldrun::testing::kMinimalRulesIni);
  text += "\n[BuildingTypes]\n";
  // The keys start at 100 while the names start at 0: the first line is 100=GENBLD0 and the last
  // 259=GENBLD159.
  for (int i = 0; i < 160; ++i) text += std::to_string(100 + i) + "=GENBLD" + std::to_string(i) + "\n";
  text += "\n[VehicleTypes]\n";
  for (int i = 0; i < 320; ++i) text += std::to_string(100 + i) + "=GENVEH" + std::to_string(i) + "\n";
  text += "\n[InfantryTypes]\n";
  for (int i = 0; i < 240; ++i) text += std::to_string(100 + i) + "=GENINF" + std::to_string(i) + "\n";
  text += "\n[Warheads]\n";
  for (int i = 0; i < 150; ++i) text += std::to_string(100 + i) + "=Warhead" + std::to_string(i) + "\n";
  // These three loops must keep the bounds of the lists above (160, 320, 240), or a listed object
  // would have no section, or a section no list entry.
  for (int i = 0; i < 160; ++i) text += technoSection("GENBLD" + std::to_string(i), i, true);
  for (int i = 0; i < 320; ++i) text += technoSection("GENVEH" + std::to_string(i), i, false);
  for (int i = 0; i < 240; ++i) text += technoSection("GENINF" + std::to_string(i), i, false);
  // Weapons share projectiles and warheads through the remainders. Weapon250, for example, gets
  // Damage=260, ROF=30, Range=5.5, Proj50 and Warhead100.
  for (int i = 0; i < 400; ++i) {
    text += "\n[Weapon" + std::to_string(i) + "]\nDamage=" + std::to_string(10 + i) +
            "\nROF=" + std::to_string(20 + i % 60) + "\nRange=" + std::to_string(3 + i % 8) +
            ".5\nProjectile=Proj" + std::to_string(i % 100) + "\nSpeed=40\nWarhead=Warhead" +
            std::to_string(i % 150) +
            "\nReport=TankFire\nAnim=VTMUZZLE\nIsLaser=no\nLaserInnerColor=255,0,0\n";
  }
  // The count has to match the i % 100 in the weapon sections, so that each Projectile key leads
  // to a section.
  for (int i = 0; i < 100; ++i) {
    text += "\n[Proj" + std::to_string(i) + "]\nArcing=yes\nImage=120MM\nROT=" + std::to_string(i % 3) +
            "\nAA=no\nAG=yes\nSubjectToCliffs=yes\nSubjectToWalls=yes\n";
  }
  // The count has to match both the [Warheads] list and the i % 150 in the weapon sections.
  for (int i = 0; i < 150; ++i) {
    text += "\n[Warhead" + std::to_string(i) +
            "]\nVerses=100%,90%,80%,70%,60%,50%,40%,30%,20%,10%,5%\nCellSpread=1\nPercentAtMax=.5\n"
            "InfDeath=2\nAnimList=EXPLOSML,EXPLOMED\nWall=yes\nWood=yes\nVersus.heavy.ForceFire=yes\n";
  }
  // The result is dereferenced at once, so rulesbw.ini has to be among the embedded files.
  text += *veldrun::readEmbeddedText("rulesbw.ini");
  return text;
}

// Generates and parses the INI on the first call and hands the same object to both benchmarks. It
// is const because they share it; each run works on a clone.
const IniFile& rulesIni() {
  static const IniFile ini(generatedRules());
  return ini;
}

// Builds the database and every record the rules list; lazily built records included.
void buildEverything(Rules& rules) {
  // Names without a section of their own are skipped before getWeapon is asked for them. The
  // results of the lookups are dropped, since the calls are made only to have the records built.
  for (const std::string& weapon : rules.weaponTypes.names()) {
    if (!rules.getIni().getSection(weapon)) continue;
    const auto& record = rules.getWeapon(weapon);
    rules.getProjectile(record.projectile);
    rules.findWarhead(record.warhead);
  }
  // This reaches listed warheads that no weapon names; those already met through a weapon are
  // simply asked for again.
  for (const std::string& warhead : rules.warheadTypes.names()) rules.findWarhead(warhead);
}

// The database from the match's copy of the INI (the copy and the teardown
// are not timed).
void BuildRules(benchmark::State& state) {
  // Fetched before the loop, so that generating and parsing the text stays out of the timed part.
  const IniFile& ini = rulesIni();
  for (auto _ : state) {
    state.PauseTiming();
    // Rules takes the INI over by move, so each iteration needs a fresh copy.
    IniFile copy = ini.clone();
    state.ResumeTiming();
    // Held by pointer so that the teardown can be placed in the paused stretch below; a local
    // object would be destroyed at the end of the body, with the timer running again.
    auto rules = std::make_unique<Rules>(std::move(copy));
    buildEverything(*rules);
    benchmark::DoNotOptimize(rules->weaponTypes.size());
    state.PauseTiming();
    rules.reset();
    state.ResumeTiming();
  }
  // Measures the INI as toString writes it back, which need not be the length of the generated
  // text.
  state.counters["rulesKB"] = static_cast<double>(ini.toString().size()) / 1024;
}
BENCHMARK(BuildRules)->Unit(benchmark::kMillisecond);

// The same with the per-match deep copy of the prepared INI and the teardown.
void BuildRulesWithCopy(benchmark::State& state) {
  const IniFile& ini = rulesIni();
  for (auto _ : state) {
    // The clone and the destructor at the end of the loop body both fall inside the timed
    // iteration.
    Rules rules(ini.clone());
    buildEverything(rules);
    benchmark::DoNotOptimize(rules.weaponTypes.size());
  }
}
BENCHMARK(BuildRulesWithCopy)->Unit(benchmark::kMillisecond);

}  // namespace
