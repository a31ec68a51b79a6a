/*
 * Turns the mode catalogue into a list of game modes, where a section gives the type and each
 * entry in it gives one mode, keyed by its id. For each mode the caller's callback supplies the
 * rules file, from which only the lobby limits are taken here. Lookups by id run over the finished
 * list.
 */
#include "engine/rules/content/game_modes.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/rules/json_support.h"
#include "engine/rules/rules_errors.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

GameModes GameModes::read(const IniFile& catalogue,
                          const std::function<IniFile(std::string_view)>& modeRules) {
  GameModes modes;
  for (const IniSection* section : catalogue.getOrderedSections()) {
    // A section name that matches no mode type is read as Battle, so its entries are kept.
    GameModeType type = enumFromName<GameModeType>(section->name(), false).value_or(GameModeType::Battle);
    for (const auto& [key, value] : section->entries()) {
      std::optional<int64_t> id = parseInteger(key);
      if (!id) {
        log::warn("GameModes", "Skipping mp mode entry \"{}\": its key is not a mode id.", key);
        continue;
      }
      std::vector<std::string> items = section->getArray(key);
      // A key that is not a number only skips its entry, but too few values stop the whole read
      // with an exception. Values after the fifth are ignored.
      if (items.size() < 5) {
        throw RulesError("Invalid format for mp mode entry \"" + key + "\". Expected at least 5 values.");
      }
      GameMode mode;
      mode.id = *id;
      mode.type = type;
      mode.label = items[0];
      mode.description = items[1];
      mode.rulesOverride = text::toLowerAscii(text::trim(items[2]));
      mode.mapFilter = items[3];
      mode.randomMapsAllowed = items[4];
      // Only the id decides this: 2 allows AI players, 3 does not.
      mode.aiAllowed = *id < 3;
      IniFile rules = modeRules(mode.rulesOverride);
      if (const IniSection* dialog = rules.getSection("MultiplayerDialogSettings")) {
        mode.mpDialogSettings = readMultiplayerDialogSettings(*dialog);
      }
      modes.modes_.push_back(std::move(mode));
    }
  }
  return modes;
}

const GameMode* GameModes::find(int64_t id) const {
  // The list may hold the same id twice, as read does not check for it; the first in file order is
  // the one found.
  for (const GameMode& mode : modes_) {
    if (mode.id == id) return &mode;
  }
  return nullptr;
}

const GameMode& GameModes::getById(int64_t id) const {
  const GameMode* mode = find(id);
  if (!mode) throw RulesError("No game mode found with id " + std::to_string(id));
  return *mode;
}

bool GameModes::hasId(int64_t id) const {
  return find(id) != nullptr;
}

nlohmann::json GameMode::toJson() const {
  return {{"id", id},
          {"type", type},
          {"label", label},
          {"description", description},
          {"rulesOverride", rulesOverride},
          {"mapFilter", mapFilter},
          {"randomMapsAllowed", randomMapsAllowed},
          {"aiAllowed", aiAllowed},
          {"mpDialogSettings", dialogSettingsJson(mpDialogSettings)}};
}

}  // namespace veldrun::rules
