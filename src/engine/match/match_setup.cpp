/*
 * Builds a ready Game from a request, in steps that each feed the next: pick the mode, merge the
 * rules for it, resolve the lobby against those rules, then construct and initialise the game.
 */
#include "engine/match/match_setup.h"

#include "common/error.h"
#include "engine/match/lobby_resolution.h"

namespace veldrun::match {

std::unique_ptr<game::Game> createMatch(const rules::RulesContent& content, rules::ContentSource& source,
                                        MatchRequest request) {
  if (!request.map || !request.tileFacts) throw Error("A match needs a map and its theater's tiles");
  const rules::GameModes& modes = content.getMpModes();
  if (modes.getAll().empty()) throw Error("The content has no game modes");
  // The mode the lobby names, else the first in the content; the check above makes front() valid.
  const rules::GameMode& mode =
      request.options.gameMode ? modes.getById(*request.options.gameMode) : modes.getAll().front();
  // Written back so that the lobby resolution and the game both see the mode really chosen.
  request.options.gameMode = mode.id;

  rules::MatchSetup setup;
  setup.modeId = mode.id;
  if (request.options.noDogEngiKills) setup.mixinOptions.push_back("NoDogEngiKills");
  setup.map = request.map;
  setup.mapName = request.mapName;
  rules::MatchContent match = content.prepareMatch(source, setup);
  match.rules->applySpecialFlags(request.map->specialFlags.initialVeteran);

  std::vector<game::TileCoords> starts;
  for (const MapPoint& start : request.map->startingLocations) starts.push_back({start.rx, start.ry});
  // Seeded from the match's identity alone, so the same id and timestamp start the lobby's draws
  // from the same point.
  Prng lobbyGenerator = Prng::factory(request.gameId, request.timestamp);
  request.options = resolveLobby(std::move(request.options), *match.rules, starts, lobbyGenerator);

  game::GameSetup game;
  game.gameId = request.gameId;
  game.timestamp = request.timestamp;
  game.options = std::move(request.options);
  game.gameModeType = mode.type;
  // Moved only now, because resolveLobby still read these rules.
  game.rules = std::move(match.rules);
  game.art = std::move(match.art);
  game.map = request.map;
  game.tileFacts = request.tileFacts;
  auto built = std::make_unique<game::Game>(std::move(game));
  built->init();
  return built;
}

}  // namespace veldrun::match
