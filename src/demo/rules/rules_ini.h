// The demo's rules: rules.ini (the global sections the rules database
// requires, sides, countries and colours, every object with real-shaped keys,
// weapons, projectiles and warheads), the rules file of every game mode the
// engine's catalogue names, and ai.ini.
#pragma once

#include <string>

#include "demo/archives/content_file.h"

namespace veldrun::demo {

std::string demoRulesIni();
std::string demoAiIni();
// local.mix's rules.ini, ai.ini and the game-mode files.
ContentFiles rulesFiles();

}  // namespace veldrun::demo
