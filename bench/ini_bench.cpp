// Parsing a rules-sized INI file (about 700 KB) against merely reading its
// bytes line by line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/data/formats/ini/ini_file.h"

namespace {

// Sections of rules-like entries, with comments, lists and numeric indices.
std::string generatedRules() {
  std::string text = "; generated rules\n[BuildingTypes]\n";
  for (int i = 0; i < 400; ++i) text += std::to_string(i) + "=BUILDING" + std::to_string(i) + "\n";
  for (int i = 0; text.size() < 700 * 1024; ++i) {
    text += "\n[OBJECT" + std::to_string(i) + "]   ; object " + std::to_string(i) + "\n";
    text += "UIName=Name:Object" + std::to_string(i) + "\nName=Object number " + std::to_string(i) + "\n";
    text += "Strength=" + std::to_string(100 + i % 900) + "\nArmor=heavy\nSpeed=" + std::to_string(i % 10) +
            ".5\n";
    text += "Cost=" + std::to_string(i * 5 % 3000) + "\nPrerequisite=GAPOWR,GAWEAP\nSight=8 ; how far\n";
    text += "Primary=Weapon" + std::to_string(i) +
            "\nROT=5\nTechLevel=3\nOwner=British,French,Germans,Americans\n";
    text += "Crusher=yes\nVoiceSelect=TankSelect\nDamageParticleSystems=SparkSys,SmallGreySSys\n";
  }
  return text;
}

const std::string& rulesText() {
  static const std::string text = generatedRules();
  return text;
}

void ParseRulesIni(benchmark::State& state) {
  const std::string& text = rulesText();
  for (auto _ : state) {
    veldrun::IniFile ini(text);
    benchmark::DoNotOptimize(ini.sections().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Reading the same bytes: a copy of the text and a walk over its lines.
void ParseRulesIni_Baseline(benchmark::State& state) {
  const std::string& text = rulesText();
  for (auto _ : state) {
    std::string copy = text;
    size_t lines = static_cast<size_t>(std::count(copy.begin(), copy.end(), '\n'));
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(ParseRulesIni)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseRulesIni_Baseline)->Unit(benchmark::kMicrosecond);
