// The lobby options of a match (its "gameOpts"): the switches, money, unit
// count, speed, the map, and the human and AI slots with their country,
// colour, start and team choices. Country −2, colour −2 and start −2 mean
// random; country −3 means an observer.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldrun::game {

inline constexpr int kRandomChoice = -2;
inline constexpr int kObserverCountry = -3;

struct LobbySlot {
  int countryId = kRandomChoice;
  int colorId = kRandomChoice;
  int startPos = kRandomChoice;
  int teamId = -1;
};

struct HumanSlot : LobbySlot {
  std::string name;
};

struct AiSlot : LobbySlot {
  std::string difficulty = "normal";  // easy, normal, brutal
  std::string customBotId;
};

struct LobbyOptions {
  std::optional<int64_t> gameMode;
  double gameSpeed = 6;
  double credits = 10000;
  double unitCount = 10;
  double techLevel = 10;
  bool shortGame = true;
  bool superWeapons = false;
  bool buildOffAlly = true;
  bool mcvRepacks = true;
  bool cratesAppear = false;
  bool hostTeams = false;
  bool destroyableBridges = true;
  bool multiEngineer = false;
  bool noDogEngiKills = false;
  std::string mapName;
  std::string mapTitle;
  int maxSlots = 0;
  std::vector<HumanSlot> humanPlayers;
  // By slot; an empty slot holds nothing.
  std::vector<std::optional<AiSlot>> aiPlayers;

  // Humans plus filled AI slots.
  int lobbyPlayerCount() const;

  nlohmann::ordered_json toJson() const;
  // Keys it does not know are ignored; a value of the wrong type is the
  // error "Invalid lobby option KEY".
  static LobbyOptions fromJson(const nlohmann::json& json);
};

}  // namespace veldrun::game
