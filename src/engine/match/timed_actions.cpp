/*
 * Reads a list of timed actions, checks it whole, and later feeds it to the queue tick by tick.
 * fromJson validates and sorts the entries once; queueDue then moves a cursor through them, so
 * each entry is taken at most once and never again after being left out. Raw entries become bytes
 * directly, while named ones are resolved only when due, against the game as it then stands.
 */
#include "engine/match/timed_actions.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/text.h"
#include "engine/game/game.h"
#include "engine/match/action_resolution.h"

namespace veldrun::match {

namespace {

// Two digits make a byte: "1f" gives 1 * 16 + 15 = 31. Upper and lower case both work, an odd
// length or another character gives nullopt, and an empty text is a valid empty payload.
std::optional<std::vector<uint8_t>> hexBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      c = text::asciiLower(c);
      return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return bytes;
}

// An entry with both "type" and "action" counts as named.
bool isRaw(const nlohmann::json& fields) {
  return fields.contains("type") && !fields.contains("action");
}

}  // namespace

TimedActions TimedActions::fromJson(const nlohmann::json& list) {
  if (!list.is_array()) throw ActionsFileError("The actions file holds a JSON list");
  TimedActions actions;
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& fields = list[i];
    const std::string where = "action " + std::to_string(i);
    // Read as 64 bits and range-checked before the cast below, so a tick of 3000000000 is refused
    // instead of wrapping round.
    if (!fields.is_object() || !fields.contains("tick") || !fields["tick"].is_number_integer() ||
        fields["tick"].get<int64_t>() < 0 || fields["tick"].get<int64_t>() > INT32_MAX)
      throw ActionsFileError(where + " needs a \"tick\" of 0 or more");
    if (!fields.contains("player") || !fields["player"].is_number_integer())
      throw ActionsFileError(where + " needs a \"player\" number");
    if (isRaw(fields)) {
      if (!fields["type"].is_number_integer() || fields["type"].get<int64_t>() < 0 ||
          fields["type"].get<int64_t>() > 255)
        throw ActionsFileError(where + ": a raw \"type\" is a number from 0 to 255");
      // The bytes are decoded here just to check them; queueDue decodes them again when it queues
      // the action.
      if (!fields.contains("hex") || !fields["hex"].is_string() ||
          !hexBytes(fields["hex"].get<std::string>()))
        throw ActionsFileError(where + ": a raw action needs its payload as \"hex\" digits");
    } else if (!fields.contains("action") || !fields["action"].is_string()) {
      throw ActionsFileError(where + " needs an \"action\" name, or a raw \"type\" and \"hex\"");
    }
    actions.entries_.push_back(
        {static_cast<int32_t>(fields["tick"].get<int64_t>()), fields["player"].get<int>(), fields});
  }
  // The sort must be stable: actions of the same tick keep their file order, which is the order
  // they are queued in.
  std::stable_sort(actions.entries_.begin(), actions.entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.tick < b.tick; });
  return actions;
}

void TimedActions::queueDue(int32_t tick, game::Game& game, game::ActionQueue& queue) {
  // Relies on the sorting by tick. With entries at 3, 3 and 7, a call for tick 5 queues the first
  // two and stops at the third.
  for (; next_ < entries_.size() && entries_[next_].tick <= tick; ++next_) {
    const Entry& entry = entries_[next_];
    if (isRaw(entry.fields)) {
      // The dereference and the cast to a byte rely on fromJson, the only place that adds entries,
      // having checked both fields.
      queue.push({entry.player,
                  {static_cast<uint8_t>(entry.fields["type"].get<int>()),
                   *hexBytes(entry.fields["hex"].get<std::string>())}});
      continue;
    }
    // Queued actions have not run yet, so this sees the game without the effect of others due in
    // the same call.
    std::variant<game::Action, std::string> action = resolveAction(game, entry.player, entry.fields);
    if (const std::string* reason = std::get_if<std::string>(&action)) {
      // The tick shown is the one from the file, which can be earlier than the current one.
      game.diagnostics().warn(fmt::format("Left out {} of player {} at tick {}: {}",
                                          entry.fields["action"].get<std::string>(), entry.player, entry.tick,
                                          *reason));
      ++game.diagnostics().actionsRejected;
      continue;
    }
    queue.push(std::get<game::Action>(action));
  }
}

}  // namespace veldrun::match
