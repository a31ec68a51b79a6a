/*
 * Carries out player actions on the game. Encoded bytes are decoded, given the player the caller
 * names, and sent through a table indexed by action type to a handler. A handler checks the
 * objects, players or tiles its action refers to and returns whether the action counts as applied.
 * That result feeds the applied and rejected counters in the game's diagnostics.
 */
#include "engine/game/actions/action_processing.h"

#include <fmt/format.h>

#include <array>

#include "engine/game/actions/action_codec.h"
#include "engine/game/game.h"
#include "engine/game/players/diplomacy.h"
#include "engine/game/players/player_exit.h"

namespace veldrun::game {

namespace {

// True when the action changed something it was allowed to.
using Handler = bool (*)(Game& game, const Action& action, Player& player);

bool doNothing(Game&, const Action&, Player&) {
  return true;
}

// Builds a new list and replaces the old selection with it. Bad ids are skipped without failing
// the action, so an empty list, or one holding only bad ids, clears the selection and still counts
// as applied.
bool selectUnits(Game& game, const Action& action, Player& player) {
  std::vector<ObjectId> selection;
  for (uint32_t id : action.as<SelectUnitsPayload>().ids) {
    const GameObject* object = game.findObject(id);
    if (!object || !player.ownsObject(id)) {
      // The kind is the same for every id, so only the first bad id of a game is logged.
      game.diagnostics().warnOnce("select-unknown",
                                  fmt::format("Ignored the selection of unknown object {}", id));
      continue;
    }
    // The cast relies on players owning nothing but technos, which is why ownership is checked
    // first.
    const auto& techno = static_cast<const Techno&>(*object);
    if (techno.isSpawned && !techno.isDestroyed && techno.technoRules().selectable) selection.push_back(id);
  }
  player.selection = std::move(selection);
  return true;
}

bool toggleAllianceWith(Game& game, const Action& action, Player& player) {
  const auto& toggle = action.as<ToggleAlliancePayload>();
  // Once the other player is found the action counts as applied, whatever toggleAlliance then does
  // with the request.
  if (!game.players().find(toggle.otherPlayer)) {
    game.diagnostics().warnOnce(
        "alliance-unknown", fmt::format("Ignored an alliance with unknown player {}", toggle.otherPlayer));
    return false;
  }
  toggleAlliance(game, player.index(), toggle.otherPlayer, toggle.on);
  return true;
}

bool resignGame(Game& game, const Action&, Player& player) {
  resign(game, player);
  return true;
}

bool observeGame(Game& game, const Action&, Player& player) {
  observe(game, player);
  return true;
}

bool dropPlayer(Game& game, const Action&, Player& player) {
  drop(game, player);
  return true;
}

bool pingLocation(Game& game, const Action& action, Player& player) {
  const ActionTile tile = action.as<PingLocationPayload>().tile;
  // Checked before the event is raised, so listeners are only given tiles the map has.
  if (!game.map().tiles.get({tile.x, tile.y})) {
    game.diagnostics().warn(fmt::format("Tile {},{} doesn't exist", tile.x, tile.y));
    return false;
  }
  PingLocationEvent event;
  event.tile = {tile.x, tile.y};
  event.player = player.index();
  game.events().raise(event);
  return true;
}

bool debugCommand(Game& game, const Action& action, Player&) {
  const auto& debug = action.as<DebugCommandPayload>();
  if (debug.command == DebugCommandKind::SetGlobalDebugText) {
    game.debugLabels.text = debug.text;
    return true;
  }
  // Every command other than the global text is treated as a label for one object, which has to
  // exist even when the label is being removed.
  if (!game.findObject(debug.unitId)) {
    game.diagnostics().warnOnce("debug-unknown",
                                fmt::format("Ignored a debug label for unknown object {}", debug.unitId));
    return false;
  }
  if (debug.text.empty()) {
    game.debugLabels.objects.erase(debug.unitId);
  } else {
    game.debugLabels.objects[debug.unitId] = debug.text;
  }
  return true;
}

// Decoded and logged; carried out once their systems are built.
bool notProcessedYet(Game& game, const Action& action, Player&) {
  // The action's name is part of the kind, so each unprocessed action type gets a warning of its
  // own.
  const std::string name(actionTypeName(action.type));
  game.diagnostics().warnOnce("unprocessed:" + name, name + " actions are not processed yet");
  return false;
}

// Indexed by the numeric ActionType, so the entries must follow the enum's order. With fewer
// entries than kActionTypeCount the array would still compile, its tail filled with null pointers.
constexpr std::array<Handler, kActionTypeCount> kHandlers = {
    doNothing,        // NoAction
    dropPlayer,       // DropPlayer
    observeGame,      // ObserveGame
    resignGame,       // ResignGame
    debugCommand,     // DebugCommand
    notProcessedYet,  // PlaceBuilding
    notProcessedYet,  // SellObject
    notProcessedYet,  // ToggleRepair
    selectUnits,      // SelectUnits
    notProcessedYet,  // OrderUnits
    notProcessedYet,  // UpdateQueue
    toggleAllianceWith,
    notProcessedYet,  // ActivateSuperWeapon
    pingLocation,     // PingLocation
    notProcessedYet,  // DetonateIvanBombs
    notProcessedYet,  // DeactivateSuperWeapon
};

}  // namespace

void processAction(Game& game, const Action& action) {
  GameDiagnostics& diagnostics = game.diagnostics();
  Player* player = game.players().find(action.player);
  // The neutral player cannot act. This rejection is counted even for NoAction, because it returns
  // before the exemption further down.
  if (!player || player->isNeutral) {
    diagnostics.warnOnce("action-player", fmt::format("Ignored {} from unknown player {}",
                                                      actionTypeName(action.type), action.player));
    ++diagnostics.actionsRejected;
    return;
  }
  bool applied = false;
  // If a handler throws, applied is still false and the action counts as rejected. Whatever the
  // handler changed before throwing is not undone.
  try {
    applied = kHandlers[static_cast<size_t>(action.type)](game, action, *player);
  } catch (const std::exception& e) {
    diagnostics.warn(
        fmt::format("{} of player {} failed: {}", describeAction(action), action.player, e.what()));
  }
  // A NoAction from a valid player enters neither counter.
  if (action.type == ActionType::NoAction) return;
  ++(applied ? diagnostics.actionsApplied : diagnostics.actionsRejected);
}

void processEncodedAction(Game& game, PlayerIndex player, int typeNumber, std::span<const uint8_t> payload) {
  DecodedAction decoded = decodeAction(typeNumber, payload);
  if (const auto* rejected = std::get_if<RejectedAction>(&decoded)) {
    // Keyed by the reason alone: the same reason from another player or action type is counted but
    // not logged again.
    game.diagnostics().warnOnce("rejected:" + rejected->reason,
                                fmt::format("Rejected action of type {} from player {}: {}",
                                            rejected->typeNumber, player, rejected->reason));
    ++game.diagnostics().actionsRejected;
    return;
  }
  Action& action = std::get<Action>(decoded);
  action.player = player;
  processAction(game, action);
}

}  // namespace veldrun::game
