/*
 * Builds the player list from the lobby options: humans, filled AI slots, then neutral. The order
 * of adding fixes the indices. Alliances are formed last, once all players have their index and
 * team.
 */
#include "engine/game/players/player_setup.h"

#include "common/error.h"
#include "common/numbers.h"
#include "engine/game/game.h"
#include "engine/game/players/diplomacy.h"

namespace veldrun::game {

namespace {

constexpr const char* kNeutralName = "@@NEUTRAL@@";

void checkResolved(const LobbySlot& slot) {
  if (slot.countryId == kRandomChoice) throw Error("Random country should have been resolved by now");
  if (slot.colorId == kRandomChoice) throw Error("Random color should have been resolved by now");
  if (slot.startPos == kRandomChoice) throw Error("Random start location should have been resolved by now");
}

std::unique_ptr<Player> makeSlotPlayer(Game& game, const std::string& name, const LobbySlot& slot) {
  // Handled before checkResolved, so an observer may still have a random colour or start. It has
  // radar from the beginning.
  if (slot.countryId == kObserverCountry) {
    auto observer = std::make_unique<Player>(name, nullptr);
    observer->radarEnabled = true;
    return observer;
  }
  checkResolved(slot);
  const std::vector<const rules::CountryRules*> countries = game.rules().getMultiplayerCountries();
  // The country id is an index into the multiplayer countries: with 9 of them, 0 to 8 are
  // accepted.
  if (slot.countryId < 0 || static_cast<size_t>(slot.countryId) >= countries.size())
    throw Error("Unknown multiplayer country index \"" + std::to_string(slot.countryId) + "\"");
  auto player = std::make_unique<Player>(name, countries[static_cast<size_t>(slot.countryId)]);
  player->colorIndex = slot.colorId;
  player->startLocation = slot.startPos;
  player->team = slot.teamId;
  player->techLevel = game.options().techLevel;
  return player;
}

}  // namespace

void makePlayers(Game& game) {
  const LobbyOptions& options = game.options();
  PlayerList& players = game.players();
  for (const HumanSlot& human : options.humanPlayers) {
    Player& player = players.add(makeSlotPlayer(game, human.name, human));
    player.kind = player.isObserver ? "observer" : "human";
  }
  for (size_t slot = 0; slot < options.aiPlayers.size(); ++slot) {
    const std::optional<AiSlot>& ai = options.aiPlayers[slot];
    if (!ai) continue;
    // Named by slot number, not by how many AIs came before: with slot 0 empty and slot 1 filled,
    // the name is "@@AI2@@".
    Player& player = players.add(makeSlotPlayer(game, "@@AI" + std::to_string(slot + 1) + "@@", *ai));
    player.isAi = true;
    // A custom bot id takes precedence over the difficulty.
    player.kind = ai->customBotId.empty() ? ai->difficulty : "bot:" + ai->customBotId;
  }
  auto neutral = std::make_unique<Player>(kNeutralName, &game.rules().getNeutralCountry());
  neutral->isObserver = false;
  neutral->isNeutral = true;
  neutral->kind = "neutral";
  players.add(std::move(neutral));
  formTeamAlliances(game);
}

}  // namespace veldrun::game
