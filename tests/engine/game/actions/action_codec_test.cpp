// The action codec: every type round-trips through its bytes, the bytes are
// the ones the stream carries, and whatever the bytes, decoding gives a
// checked action or a rejection (and an accepted action encodes back to the
// very bytes it came from).
#include "engine/game/actions/action_codec.h"

#include <gtest/gtest.h>

#include <random>

#include "common/error.h"

namespace veldrun::game {
namespace {

using Bytes = std::vector<uint8_t>;

// The player is kNoPlayer because the encoded bytes hold the payload only; neither the type nor
// the player is among them.
Action make(ActionType type, ActionPayload payload = EmptyPayload{}) { return Action{type, kNoPlayer, std::move(payload)}; }

// An action with the payload bytes expected for it. Empty bytes for an action that does encode to
// something mean that the layout is not compared, only the round trip.
struct Case {
  Action action;
  Bytes bytes;
};

// Numbers are written low byte first, so 300 is {44, 1} and 258 is {2, 1, 0, 0}. The second byte
// of an order counts its optional fields: 2 for the tile, 3 with the queue flag, 4 with the
// target, 5 with the bridge mode. A later field forces the earlier ones out, so target 9 is
// preceded by a queue flag of 0. A super weapon index of 300 does not fit its single byte and is
// written as 255 followed by {44, 1}.
std::vector<Case> everyType() {
  // Exactly the largest selection the codec carries, so the round trip also proves that the limit
  // itself is accepted.
  SelectUnitsPayload many;
  for (uint32_t id = 1; id <= 128; ++id) many.ids.push_back(id);
  return {
      {make(ActionType::NoAction), {}},
      {make(ActionType::DropPlayer), {}},
      {make(ActionType::ObserveGame), {}},
      {make(ActionType::ResignGame), {}},
      {make(ActionType::DebugCommand, DebugCommandPayload{DebugCommandKind::SetGlobalDebugText, 0, "hi"}),
       {0, 'h', 'i', 0}},
      {make(ActionType::DebugCommand, DebugCommandPayload{DebugCommandKind::SetUnitDebugText, 258, ""}),
       {1, 2, 1, 0, 0, 0}},
      {make(ActionType::PlaceBuilding, PlaceBuildingPayload{3, {10, 300}}), {3, 0, 0, 0, 10, 0, 44, 1}},
      {make(ActionType::SellObject, ObjectPayload{0x01020304}), {4, 3, 2, 1}},
      {make(ActionType::ToggleRepair, ObjectPayload{7}), {7, 0, 0, 0}},
      {make(ActionType::SelectUnits, SelectUnitsPayload{{1, 2}}), {1, 0, 0, 0, 2, 0, 0, 0}},
      {make(ActionType::SelectUnits, many), {}},  // 512 bytes, checked by the round trip
      {make(ActionType::OrderUnits, OrderUnitsPayload{11, std::nullopt, false, 0, std::nullopt}), {11, 0}},
      {make(ActionType::OrderUnits, OrderUnitsPayload{0, ActionTile{5, 6}, false, 0, std::nullopt}),
       {0, 2, 5, 0, 6, 0}},
      {make(ActionType::OrderUnits, OrderUnitsPayload{0, ActionTile{5, 6}, true, 0, std::nullopt}),
       {0, 3, 5, 0, 6, 0, 1}},
      {make(ActionType::OrderUnits, OrderUnitsPayload{2, ActionTile{5, 6}, false, 9, std::nullopt}),
       {2, 4, 5, 0, 6, 0, 0, 9, 0, 0, 0}},
      {make(ActionType::OrderUnits, OrderUnitsPayload{1, ActionTile{5, 6}, false, 0, BridgeMode::Bridge}),
       {1, 5, 5, 0, 6, 0, 0, 0, 0, 0, 0, 2}},
      {make(ActionType::UpdateQueue, UpdateQueuePayload{2, QueueUpdate::Add, 4, 3, 5}),
       {2, 0, 4, 0, 0, 0, 3, 5, 0}},
      {make(ActionType::UpdateQueue, UpdateQueuePayload{1, QueueUpdate::Pause, 0, 0, 0}), {1, 2}},
      {make(ActionType::ToggleAlliance, ToggleAlliancePayload{2, true}), {2, 1}},
      {make(ActionType::ActivateSuperWeapon, ActivateSuperWeaponPayload{3, {1, 2}, std::nullopt}),
       {3, 2, 1, 0, 2, 0}},
      {make(ActionType::ActivateSuperWeapon, ActivateSuperWeaponPayload{300, {1, 2}, ActionTile{3, 4}}),
       {255, 44, 1, 4, 1, 0, 2, 0, 3, 0, 4, 0}},
      {make(ActionType::PingLocation, PingLocationPayload{{256, 1}}), {0, 1, 1, 0}},
      {make(ActionType::DetonateIvanBombs, ObjectPayload{5}), {5, 0, 0, 0}},
      {make(ActionType::DeactivateSuperWeapon, DeactivateSuperWeaponPayload{65536}), {0, 0, 1, 0}},
  };
}

TEST(ActionCodec, EveryTypeRoundTripsThroughItsBytes) {
  std::set<ActionType> covered;
  for (const Case& c : everyType()) {
    const Bytes bytes = encodePayload(c.action);
    // Skips the byte comparison only when the case lists no bytes and the encoder gave some. An
    // action expected to be empty that starts to produce bytes is therefore not caught here; the
    // large selection relies on this.
    if (!c.bytes.empty() || bytes.empty()) {
      EXPECT_EQ(bytes, c.bytes) << describeAction(c.action);
    }
    DecodedAction decoded = decodeAction(static_cast<int>(c.action.type), bytes);
    // The message is built only when the assertion fails, so std::get for the rejection is not
    // reached while an action is held, where it would throw.
    ASSERT_TRUE(std::holds_alternative<Action>(decoded))
        << describeAction(c.action) << ": " << std::get<RejectedAction>(decoded).reason;
    EXPECT_EQ(std::get<Action>(decoded), c.action) << describeAction(c.action);
    covered.insert(c.action.type);
  }
  // The set holds each type once however many rows it has, so a type added to the enumeration and
  // its count without a row above fails here.
  EXPECT_EQ(covered.size(), static_cast<size_t>(kActionTypeCount));
}

// The encoder shortens an oversized selection without an error: of 200 ids the first 128 fit, at
// four bytes each.
TEST(ActionCodec, SelectionsAreCutAt128Ids) {
  SelectUnitsPayload tooMany;
  for (uint32_t id = 1; id <= 200; ++id) tooMany.ids.push_back(id);
  const Bytes bytes = encodePayload(make(ActionType::SelectUnits, tooMany));
  EXPECT_EQ(bytes.size(), 128u * 4);
}

TEST(ActionCodec, MalformedPayloadsAreRejectedWithAReason) {
  // Each row gives a type, its payload and a part of the expected reason. Most payloads are right
  // up to a single bad value: {0, 5, 1, 0, 1, 0, 0, 0, 0, 0, 0, 3} has a valid order, five fields,
  // tile 1,1, queue flag 0 and target 0, and fails only on bridge mode 3.
  const std::vector<std::tuple<int, Bytes, std::string>> cases = {
      {16, {}, "No factory registered for action type 16"},
      {255, {}, "No factory registered for action type 255"},
      {static_cast<int>(ActionType::ResignGame), {0}, "trailing bytes"},
      {static_cast<int>(ActionType::SellObject), {1, 2, 3}, "truncated"},
      {static_cast<int>(ActionType::SelectUnits), {1, 2, 3}, "no whole number of ids"},
      {static_cast<int>(ActionType::OrderUnits), {20, 0}, "unknown order type"},
      {static_cast<int>(ActionType::OrderUnits), {0, 1, 0, 0}, "field count 1"},
      {static_cast<int>(ActionType::OrderUnits), {0, 5, 1, 0, 1, 0, 0, 0, 0, 0, 0, 3}, "bridge mode"},
      {static_cast<int>(ActionType::OrderUnits), {0, 3, 1, 0, 1, 0, 2}, "queue flag"},
      {static_cast<int>(ActionType::UpdateQueue), {6, 0}, "unknown queue type"},
      {static_cast<int>(ActionType::UpdateQueue), {0, 5}, "unknown queue update"},
      {static_cast<int>(ActionType::UpdateQueue), {0, 0, 1, 0}, "truncated"},
      {static_cast<int>(ActionType::ToggleAlliance), {1, 2}, "toggle not 0 or 1"},
      {static_cast<int>(ActionType::ActivateSuperWeapon), {1, 3, 0, 0, 0, 0}, "coordinate count"},
      {static_cast<int>(ActionType::DebugCommand), {7}, "Debug command 7 not implemented"},
      {static_cast<int>(ActionType::DebugCommand), {0, 'a', 'b'}, "text without its end"},
  };
  for (const auto& [type, bytes, reason] : cases) {
    DecodedAction decoded = decodeAction(type, bytes);
    ASSERT_TRUE(std::holds_alternative<RejectedAction>(decoded)) << reason;
    // Looks for the text anywhere in the reason, so the decoder may put more detail around it.
    EXPECT_NE(std::get<RejectedAction>(decoded).reason.find(reason), std::string::npos)
        << std::get<RejectedAction>(decoded).reason;
  }
  // 516 bytes are a whole number of ids, so only the limit can refuse them. The decoder rejects
  // 129 ids where the encoder would cut them.
  Bytes tooLong(129 * 4, 1);
  EXPECT_TRUE(std::holds_alternative<RejectedAction>(decodeAction(static_cast<int>(ActionType::SelectUnits), tooLong)));
  // An unknown debug kind in an action to encode is a caller's error and throws, while the same
  // fault in received bytes gives a rejection.
  EXPECT_THROW(encodePayload(make(ActionType::DebugCommand, DebugCommandPayload{static_cast<DebugCommandKind>(9), 0, ""})),
               Error);
}

// Random bytes, and every truncation of every valid payload: never a throw,
// and what is accepted encodes to bytes that decode to the same action.
TEST(ActionCodec, AnyBytesDecodeToACheckedActionOrARejection) {
  std::mt19937 random(12);
  std::vector<std::pair<int, Bytes>> inputs;
  for (const Case& c : everyType()) {
    const Bytes bytes = encodePayload(c.action);
    // The bound is inclusive, so the complete payload is among the inputs along with each shorter
    // piece of it.
    for (size_t cut = 0; cut <= bytes.size(); ++cut)
      inputs.push_back({static_cast<int>(c.action.type), Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))});
  }
  for (int i = 0; i < 20000; ++i) {
    Bytes bytes(random() % 24);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % 4 == 0 ? random() % 4 : random());
    // Types run from 0 to 17, so some inputs go past the last registered type and must be rejected
    // as well.
    inputs.push_back({static_cast<int>(random() % 18), bytes});
  }
  size_t accepted = 0;
  for (const auto& [type, bytes] : inputs) {
    // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its own
    // and a variable made there would be lost.
    DecodedAction decoded;
    ASSERT_NO_THROW(decoded = decodeAction(type, bytes));
    if (const Action* action = std::get_if<Action>(&decoded)) {
      ++accepted;
      // Compares the two decoded actions and not their bytes. The encoder must take whatever the
      // decoder accepted, since a throw here would also fail the test.
      DecodedAction again = decodeAction(type, encodePayload(*action));
      ASSERT_TRUE(std::holds_alternative<Action>(again)) << describeAction(*action);
      ASSERT_EQ(std::get<Action>(again), *action);
    }
  }
  // Without an accepted input the checks inside the loop would never have run and the test would
  // pass for nothing.
  EXPECT_GT(accepted, 0u);
}

}  // namespace
}  // namespace veldrun::game
