// Lobby resolution: random colours, countries (by weight) and start
// positions drawn from the lobby generator, observers left out of the
// draws, values clamped, and lobbies that cannot be played refused with a
// clear reason.
#include "engine/match/lobby_resolution.h"

#include <gtest/gtest.h>

#include <set>

#include "support/rules/minimal_content.h"

namespace veldrun::match {
namespace {

using game::AiSlot;
using game::HumanSlot;
using game::kObserverCountry;
using game::kRandomChoice;
using game::LobbyOptions;

// Four starts on a line: 0 and 3 are the farthest apart.
const std::vector<game::TileCoords> kStarts{{10, 10}, {20, 10}, {30, 10}, {60, 10}};

// Builds small lobbies in code, resolves them against minimal rules and the four starts above, and
// checks what was drawn, kept, clamped or refused. human() and lobbyOf() assemble the input, and
// resolved() adds the content and a new generator made from the seed, so every call with the same
// arguments starts from the same state. A team of -1 means no team: two players left at it still
// count as two sides. The country weight test calls resolveLobby itself, so that one set of
// content serves forty seeds.
HumanSlot human(std::string name, int country, int color, int start, int team = -1) {
  HumanSlot slot;
  slot.name = std::move(name);
  slot.countryId = country;
  slot.colorId = color;
  slot.startPos = start;
  slot.teamId = team;
  return slot;
}

LobbyOptions lobbyOf(std::vector<HumanSlot> humans, std::vector<std::optional<AiSlot>> ais = {}) {
  LobbyOptions options;
  options.humanPlayers = std::move(humans);
  options.aiPlayers = std::move(ais);
  return options;
}

// The generator is made anew on each call, so draws made by an earlier call cannot shift the
// result of a later one.
LobbyOptions resolved(const LobbyOptions& options, std::string_view extraRules = {}, std::string seed = "1") {
  testing::MinimalMatch content(extraRules);
  Prng random = Prng::factory(seed, 0);
  return resolveLobby(options, content.rules(), kStarts, random);
}

TEST(LobbyResolution, RandomChoicesAreDrawnAndChosenOnesKept) {
  // B chooses everything, A nothing, and C only a country. B sits between the other two, so its
  // choices must be reserved before A draws, although A comes first in the list.
  const LobbyOptions out = resolved(lobbyOf(
      {human("A", kRandomChoice, kRandomChoice, kRandomChoice), human("B", 3, 0, 2), human("C", 1, kRandomChoice, kRandomChoice)}));
  const auto& a = out.humanPlayers[0];
  const auto& b = out.humanPlayers[1];
  const auto& c = out.humanPlayers[2];
  EXPECT_EQ(b.countryId, 3);
  EXPECT_EQ(b.colorId, 0);
  EXPECT_EQ(b.startPos, 2);
  for (const auto& slot : {a, c}) {
    EXPECT_GE(slot.countryId, 0);
    // The minimal content has four countries, so valid indices run from 0 to 3.
    EXPECT_LT(slot.countryId, 4);
    EXPECT_GT(slot.colorId, 0);  // colour 0 was taken
    EXPECT_LT(slot.colorId, kLobbyColorCount);
  }
  EXPECT_NE(a.colorId, c.colorId);
  // A set drops duplicates, so a size of 3 means that the drawn starts differ from each other and
  // from B's chosen start 2.
  EXPECT_EQ((std::set<int>{a.startPos, b.startPos, c.startPos}).size(), 3u);
  // The same seed draws the same lobby; the draws do not depend on anything else.
  const LobbyOptions again = resolved(lobbyOf(
      {human("A", kRandomChoice, kRandomChoice, kRandomChoice), human("B", 3, 0, 2), human("C", 1, kRandomChoice, kRandomChoice)}));
  // Comparing the JSON covers the whole lobby, including fields that the checks above do not name.
  EXPECT_EQ(again.toJson(), out.toJson());
}

TEST(LobbyResolution, RandomStartsSpreadOutFromTheFirst) {
  // Start 0 is taken, and the others lie 10, 20 and 50 tiles from it. Start 3 must therefore win
  // under every seed; a plain random pick would fail for some seeds.
  for (const std::string seed : {"1", "2", "3", "4", "5"}) {
    const LobbyOptions out = resolved(
        lobbyOf({human("A", 0, 0, 0), human("B", 1, 1, kRandomChoice)}), {}, seed);
    EXPECT_EQ(out.humanPlayers[1].startPos, 3) << seed;  // the farthest from start 0
  }
}

TEST(LobbyResolution, CountryWeights) {
  struct Case {
    const char* what;
    std::string rules;
    std::set<int> drawn;  // the countries 40 seeds draw
  };
  const std::string onlyRussians =
      "[Americans]\nRandomSelectionWeight=0\n[Alliance]\nRandomSelectionWeight=0\n[Confederation]\n"
      "RandomSelectionWeight=0\n[Russians]\nRandomSelectionWeight=5\n";
  const std::string allZero =
      "[Americans]\nRandomSelectionWeight=0\n[Alliance]\nRandomSelectionWeight=0\n[Confederation]\n"
      "RandomSelectionWeight=0\n[Russians]\nRandomSelectionWeight=0\n";
  // 1e999 is too large for a double, so it gives no finite weight. Counted as 1 while the other
  // three are 0, it makes country 3 the only possible draw.
  const std::string endless =
      "[Americans]\nRandomSelectionWeight=0\n[Alliance]\nRandomSelectionWeight=0\n[Confederation]\n"
      "RandomSelectionWeight=1e999\n[Russians]\nRandomSelectionWeight=0\n";
  const std::vector<Case> cases = {
      {"weight 0 leaves a country out", onlyRussians, {1}},
      {"all at 0: all count alike", allZero, {0, 1, 2, 3}},
      {"a weight that is no number counts as 1", endless, {3}},
  };
  for (const Case& c : cases) {
    // The seen set must equal the expected one, which checks both directions: no excluded country
    // turns up, and with equal weights all four do within the forty seeds.
    std::set<int> seen;
    testing::MinimalMatch content(c.rules);
    for (int seed = 0; seed < 40; ++seed) {
      Prng random = Prng::factory(std::to_string(seed), 0);
      // Only A's country is left to chance. Colours and starts are fixed, and so is B's country.
      const LobbyOptions out = resolveLobby(lobbyOf({human("A", kRandomChoice, 0, 0), human("B", 0, 1, 1)}),
                                            content.rules(), kStarts, random);
      seen.insert(out.humanPlayers[0].countryId);
    }
    EXPECT_EQ(seen, c.drawn) << c.what;
  }
}

TEST(LobbyResolution, ObserversTakeNoColourNorStartAndValuesAreClamped) {
  // The watcher asks for a random colour and start like A, but as an observer it must come out
  // with both still marked as random.
  LobbyOptions options = lobbyOf({human("A", 0, kRandomChoice, kRandomChoice),
                                  human("Watcher", kObserverCountry, kRandomChoice, kRandomChoice)},
                                 {AiSlot{}});
  // All three values lie outside their limits, one below and two above. They are moved to the
  // nearest limit, whereas the bad indices in the next test refuse the lobby.
  options.credits = 100;
  options.unitCount = 99.7;
  options.gameSpeed = 9;
  const LobbyOptions out = resolved(options);
  EXPECT_EQ(out.humanPlayers[1].colorId, kRandomChoice);
  EXPECT_EQ(out.humanPlayers[1].startPos, kRandomChoice);
  // The computer player takes part in the draw of starts, so it must not land on A's.
  EXPECT_NE(out.aiPlayers[0]->startPos, out.humanPlayers[0].startPos);
  EXPECT_EQ(out.credits, 5000);  // MinMoney
  EXPECT_EQ(out.unitCount, 10);  // MaxUnitCount
  EXPECT_EQ(out.gameSpeed, 6);
}

// Indices count from 0, so start 4 and colour 8 are each one past the end. The two lobbies with
// too few sides fail for different reasons: in one both players share team 2, in the other the
// second player only observes. In the last, five players draw from four starts.
TEST(LobbyResolution, LobbiesThatCannotBePlayedAreRefused) {
  const std::vector<std::pair<LobbyOptions, std::string>> cases = {
      {lobbyOf({human("A", 0, 0, 1), human("B", 1, 1, 1)}), "Start position 1 is taken twice"},
      {lobbyOf({human("A", 0, 0, 4), human("B", 1, 1, 0)}), "Start position 4 is not one of the map's 4"},
      {lobbyOf({human("A", 9, 0, 0), human("B", 1, 1, 1)}), "Country index 9 is not one of the 4"},
      {lobbyOf({human("A", 0, 8, 0), human("B", 1, 1, 1)}), "Colour index 8 is not one of the 8"},
      {lobbyOf({human("A", 0, 0, 0), human("A", 1, 1, 1)}), "Two players are named \"A\""},
      {lobbyOf({human("A", 0, 0, 0, 2), human("B", 1, 1, 1, 2)}), "at least two sides"},
      {lobbyOf({human("A", 0, 0, 0), human("W", kObserverCountry, 0, 0)}), "at least two sides"},
      {lobbyOf({human("A", 0, 0, kRandomChoice), human("B", 1, 1, kRandomChoice), human("C", 2, 2, kRandomChoice),
                human("D", 3, 3, kRandomChoice), human("E", 0, 4, kRandomChoice)}),
       "Map has fewer starting locations than players"},
  };
  for (const auto& [options, message] : cases) {
    try {
      resolved(options);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << message << ": accepted";
    } catch (const LobbyError& e) {
      // The message needs to contain only the expected part, so its wording around that part may
      // change.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace veldrun::match
