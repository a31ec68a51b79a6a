// Turning lobby options into a match's players: the lobby is checked first
// (start positions distinct and on the map, country and colour indexes in
// range, names unique, at least two sides that can fight), then the random
// choices are drawn with the lobby generator (colours, countries by their
// weights, start positions spread apart) and the values clamped to the
// multiplayer settings.
#pragma once

#include <vector>

#include "common/error.h"
#include "engine/game/players/lobby_options.h"
#include "engine/game/random/prng.h"
#include "engine/game/world/coords.h"
#include "engine/rules/rules.h"

namespace veldrun::match {

VELDRUN_DEFINE_ERROR(LobbyError, Error, "Invalid lobby");

// The multiplayer colours a lobby offers, by index.
inline constexpr int kLobbyColorCount = 8;

// Throws LobbyError with the reason.
void validateLobby(const game::LobbyOptions& options, const rules::Rules& rules, size_t startCount);
// The options with every random choice made and the values clamped.
game::LobbyOptions resolveLobby(game::LobbyOptions options, const rules::Rules& rules,
                                const std::vector<game::TileCoords>& starts, Prng& lobbyGenerator);

}  // namespace veldrun::match
