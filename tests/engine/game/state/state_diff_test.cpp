// The state diff: the first difference, named by ids and player indexes.
#include "engine/game/state/state_diff.h"

#include <gtest/gtest.h>

namespace veldrun::game {
namespace {

using Json = nlohmann::ordered_json;

// Each case edits a copy of one small state and gives the path expected for the first difference.
// An empty path means that the two must count as equal.
TEST(StateDiff, NamesTheFirstDifferenceByIdAndIndex) {
  // The hash stands before the players here, and ordered_json keeps that order, so reporting it
  // last has to be a deliberate step of the comparison. Objects carry an id and players an index,
  // which name them in the path; the plain list has neither and falls back to positions.
  const Json a = Json::parse(R"({"tick": 5, "hash": "0x1", "players": [{"index": 0, "credits": 10}, {"index": 1, "credits": 20}],
      "objects": [{"id": 3, "health": 10}, {"id": 57, "health": 100, "tile": [1, 2]}], "list": [1, 2]})");
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"an object's field", [](Json& b) { b["objects"][1]["health"] = 99; }, "objects[id=57].health"},
      {"an object missing", [](Json& b) { b["objects"].erase(0); }, "objects[id=3]"},
      {"a player's field", [](Json& b) { b["players"][1]["credits"] = 21; }, "players[index=1].credits"},
      {"order of objects does not matter", [](Json& b) { std::swap(b["objects"][0], b["objects"][1]); }, ""},
      {"a plain list by position", [](Json& b) { b["list"][1] = 3; }, "list[1]"},
      {"a field only one side has", [](Json& b) { b["objects"][0]["extra"] = true; }, "objects[id=3].extra"},
      {"the hash comes last",
       [](Json& b) {
         // Both differ, and the credits win, since a changed hash alone does not tell where the
         // states part.
         b["hash"] = "0x2";
         b["players"][0]["credits"] = 11;
       },
       "players[index=0].credits"},
      {"only the hash", [](Json& b) { b["hash"] = "0x2"; }, "hash"},
  };
  for (const Case& c : cases) {
    Json b = a;
    c.change(b);
    const std::optional<StateDifference> difference = firstDifference(a, b);
    if (c.path.empty()) {
      // The path is read only if the check fails, which is when a difference exists.
      EXPECT_FALSE(difference) << c.what << ": " << difference->path;
    } else {
      // Must be an ASSERT: the next line reads through the optional, which has to hold a value by
      // then.
      ASSERT_TRUE(difference) << c.what;
      EXPECT_EQ(difference->path, c.path) << c.what;
    }
  }
}

}  // namespace
}  // namespace veldrun::game
