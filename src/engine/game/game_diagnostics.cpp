/*
 * Logs the game's warnings, keeping reported kinds in a set so that warnOnce drops later texts of
 * the same kind.
 */
#include "engine/game/game_diagnostics.h"

#include "common/log.h"

namespace veldrun::game {

void GameDiagnostics::warnOnce(std::string_view kind, std::string_view text) {
  if (warnedKinds_.insert(std::string(kind)).second) log::warn("Game", "{}", text);
}

void GameDiagnostics::warn(std::string_view text) {
  log::warn("Game", "{}", text);
}

}  // namespace veldrun::game
