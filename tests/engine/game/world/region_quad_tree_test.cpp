// The techno quad tree: its depth rule, and range queries that always agree
// with a plain scan while objects come and go (splits and joins included).
#include "engine/game/world/region_quad_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/game/test_game.h"

namespace veldrun::game {
namespace {

// Checks the depth chosen for several map sizes, then runs the tree beside a plain list through
// random adds and removals. After each step the tree's size and one random range query must match
// the list. The list is scanned in full, which makes it a simple reference for the tree's
// splitting and joining.
TEST(RegionQuadTree, DepthFollowsTheMapSize) {
  const std::tuple<int, int, int> cases[] = {{5, 5, 1},   {4, 9, 1},   {20, 10, 2},
                                             {30, 30, 3}, {60, 60, 4}, {80, 80, 4}};
  for (const auto& [w, h, depth] : cases)
    EXPECT_EQ(RegionQuadTree::maxDepthFor(w, h), depth) << w << "x" << h;
}

TEST(RegionQuadTree, QueriesAgreeWithAScanThroughSplitsAndJoins) {
  auto test = testing::makeTestGame(testing::uninitialised());
  game::Game& game = **test;
  // Objects to key: any will do, the tree only stores them.
  std::vector<GameObject*> objects;
  for (int i = 0; i < 60; ++i) objects.push_back(&game.createObject(ObjectType::Terrain, "TREE01"));

  RegionQuadTree tree(40, 40);
  std::vector<std::pair<GameObject*, TileCoords>> stored;
  // A fixed seed repeats the same sequence on each run, so the step printed on failure can be
  // reached again.
  std::mt19937 random(3);
  auto coordinate = [&] { return static_cast<int>(random() % 40); };
  for (int step = 0; step < 2000; ++step) {
    // Adds about twice as often as it removes, so the tree fills up; at 60 entries it must remove,
    // and when empty it must add.
    if (stored.size() < objects.size() && (stored.empty() || random() % 3 != 0)) {
      GameObject* object = objects[stored.size()];
      const TileCoords at{coordinate(), coordinate()};
      tree.add(*object, at);
      stored.push_back({object, at});
    } else {
      const size_t victim = random() % stored.size();
      ASSERT_TRUE(tree.remove(*stored[victim].first, stored[victim].second));
      stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(victim));
    }
    ASSERT_EQ(tree.size(), stored.size());
    const TileCoords a{coordinate(), coordinate()}, b{coordinate(), coordinate()};
    // Two random corners are sorted into a proper range; both ends are inclusive, as in the scan
    // below.
    const TileCoords min{std::min(a.rx, b.rx), std::min(a.ry, b.ry)},
        max{std::max(a.rx, b.rx), std::max(a.ry, b.ry)};
    std::vector<GameObject*> found;
    tree.query(min, max, found);
    std::vector<GameObject*> expected;
    for (const auto& [object, at] : stored) {
      if (at.rx >= min.rx && at.rx <= max.rx && at.ry >= min.ry && at.ry <= max.ry)
        expected.push_back(object);
    }
    // The tree promises no order, so both lists are sorted by pointer before they are compared.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(found, expected) << "step " << step;
  }
  ASSERT_FALSE(stored.empty());
  // Removal needs the tile the object was stored under: one tile off, nothing is removed and the
  // result is false.
  EXPECT_FALSE(tree.remove(*stored[0].first, {stored[0].second.rx + 1, stored[0].second.ry}));
}

}  // namespace
}  // namespace veldrun::game
