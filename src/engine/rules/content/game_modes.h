// The game-mode catalogue ("mpmodesbw.ini"): each mode's type, texts, rules
// file, map filter and the lobby limits of its rules file.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/global/global_records.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

struct GameMode {
  int64_t id = 0;
  GameModeType type = GameModeType::Battle;
  std::string label;          // string-table key
  std::string description;    // string-table key
  std::string rulesOverride;  // lower-cased file name
  std::string mapFilter;
  std::string randomMapsAllowed;  // as written
  bool aiAllowed = false;
  MultiplayerDialogSettings mpDialogSettings;

  nlohmann::json toJson() const;
};

class GameModes {
 public:
  // `modeRules` gives the rules file of a mode (empty when it is missing).
  static GameModes read(const IniFile& catalogue, const std::function<IniFile(std::string_view)>& modeRules);

  const GameMode& getById(int64_t id) const;
  bool hasId(int64_t id) const;
  // In file order.
  const std::vector<GameMode>& getAll() const { return modes_; }

 private:
  const GameMode* find(int64_t id) const;

  std::vector<GameMode> modes_;
};

}  // namespace veldrun::rules
