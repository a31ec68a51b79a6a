/*
 * Turns lobby options into JSON and back, and counts the players they seat. Reading starts from
 * the defaults of the structs and overwrites a value where its key is present and not null, so a
 * partial object still gives a full set of options. Writing puts out null for an unset game mode
 * and for an empty AI slot, and reading turns those nulls back into empty values. Human and AI
 * slots go through one shared reader and writer for the choices they have in common.
 */
#include "engine/game/players/lobby_options.h"

#include "common/error.h"

namespace veldrun::game {

namespace {

// A missing or null key leaves the target as it was, which is how the defaults survive. A failed
// conversion comes out as the engine's Error naming the key, so callers need not know the JSON
// library's exceptions.
template <class T>
void read(const nlohmann::json& json, const char* key, T& into) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  try {
    into = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw Error(std::string("Invalid lobby option ") + key);
  }
}

void readSlot(const nlohmann::json& json, LobbySlot& slot) {
  read(json, "countryId", slot.countryId);
  read(json, "colorId", slot.colorId);
  read(json, "startPos", slot.startPos);
  read(json, "teamId", slot.teamId);
}

nlohmann::ordered_json slotJson(const LobbySlot& slot) {
  return {{"countryId", slot.countryId},
          {"colorId", slot.colorId},
          {"startPos", slot.startPos},
          {"teamId", slot.teamId}};
}

}  // namespace

// Human slots count even when they hold an observer. Two humans with AI slots filled, empty,
// filled give 4.
int LobbyOptions::lobbyPlayerCount() const {
  int count = static_cast<int>(humanPlayers.size());
  for (const std::optional<AiSlot>& ai : aiPlayers) count += ai ? 1 : 0;
  return count;
}

nlohmann::ordered_json LobbyOptions::toJson() const {
  nlohmann::ordered_json humans = nlohmann::ordered_json::array();
  for (const HumanSlot& human : humanPlayers) {
    nlohmann::ordered_json slot = {{"name", human.name}};
    // Merging after the name was set keeps the name first, since ordered_json keeps insertion
    // order.
    slot.update(slotJson(human));
    humans.push_back(slot);
  }
  nlohmann::ordered_json ais = nlohmann::ordered_json::array();
  for (const std::optional<AiSlot>& ai : aiPlayers) {
    if (!ai) {
      // Written as null, not skipped: the place in the array is the slot number, from which
      // makePlayers names the AI.
      ais.push_back(nullptr);
      continue;
    }
    nlohmann::ordered_json slot = {{"difficulty", ai->difficulty}, {"customBotId", ai->customBotId}};
    slot.update(slotJson(*ai));
    ais.push_back(slot);
  }
  return {{"gameMode", gameMode ? nlohmann::ordered_json(*gameMode) : nlohmann::ordered_json()},
          {"gameSpeed", gameSpeed},
          {"credits", credits},
          {"unitCount", unitCount},
          {"techLevel", techLevel},
          {"shortGame", shortGame},
          {"superWeapons", superWeapons},
          {"buildOffAlly", buildOffAlly},
          {"mcvRepacks", mcvRepacks},
          {"cratesAppear", cratesAppear},
          {"hostTeams", hostTeams},
          {"destroyableBridges", destroyableBridges},
          {"multiEngineer", multiEngineer},
          {"noDogEngiKills", noDogEngiKills},
          {"mapName", mapName},
          {"mapTitle", mapTitle},
          {"maxSlots", maxSlots},
          {"humanPlayers", humans},
          {"aiPlayers", ais}};
}

LobbyOptions LobbyOptions::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw Error("Lobby options must be a JSON object");
  LobbyOptions o;
  if (auto it = json.find("gameMode"); it != json.end() && !it->is_null()) {
    // Tested by hand because get<int64_t> would take 2.5 and cut it to 2.
    if (!it->is_number_integer()) throw Error("Invalid lobby option gameMode");
    o.gameMode = it->get<int64_t>();
  }
  read(json, "gameSpeed", o.gameSpeed);
  read(json, "credits", o.credits);
  read(json, "unitCount", o.unitCount);
  read(json, "techLevel", o.techLevel);
  read(json, "shortGame", o.shortGame);
  read(json, "superWeapons", o.superWeapons);
  read(json, "buildOffAlly", o.buildOffAlly);
  read(json, "mcvRepacks", o.mcvRepacks);
  read(json, "cratesAppear", o.cratesAppear);
  read(json, "hostTeams", o.hostTeams);
  read(json, "destroyableBridges", o.destroyableBridges);
  read(json, "multiEngineer", o.multiEngineer);
  read(json, "noDogEngiKills", o.noDogEngiKills);
  read(json, "mapName", o.mapName);
  read(json, "mapTitle", o.mapTitle);
  read(json, "maxSlots", o.maxSlots);
  if (auto it = json.find("humanPlayers"); it != json.end()) {
    // A null list is refused here, while a null under the plain keys above means the default.
    if (!it->is_array()) throw Error("Invalid lobby option humanPlayers");
    for (const nlohmann::json& entry : *it) {
      if (!entry.is_object()) throw Error("Invalid lobby option humanPlayers");
      HumanSlot slot;
      read(entry, "name", slot.name);
      readSlot(entry, slot);
      o.humanPlayers.push_back(slot);
    }
  }
  if (auto it = json.find("aiPlayers"); it != json.end()) {
    if (!it->is_array()) throw Error("Invalid lobby option aiPlayers");
    for (const nlohmann::json& entry : *it) {
      if (entry.is_null()) {
        // Adds an empty slot so that the ones after it keep their numbers.
        o.aiPlayers.emplace_back();
        continue;
      }
      if (!entry.is_object()) throw Error("Invalid lobby option aiPlayers");
      AiSlot slot;
      read(entry, "difficulty", slot.difficulty);
      read(entry, "customBotId", slot.customBotId);
      readSlot(entry, slot);
      o.aiPlayers.push_back(slot);
    }
  }
  return o;
}

}  // namespace veldrun::game
