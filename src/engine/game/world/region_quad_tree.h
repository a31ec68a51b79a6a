// A region quad tree over objects keyed by a tile, for range queries. The
// box is the map; a leaf splits into four at 10 objects (while it may grow
// deeper) and a node joins its children back at 5 or fewer. Items keep
// their insertion order within a leaf, so queries come out the same on
// every machine.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/game/world/coords.h"

namespace veldrun::game {

class GameObject;

class RegionQuadTree {
 public:
  static constexpr size_t kSplitAt = 10;
  static constexpr size_t kJoinAt = 5;

  RegionQuadTree(int width, int height);
  ~RegionQuadTree();

  // The depth a map of this size allows.
  static int maxDepthFor(int width, int height);

  void add(GameObject& object, TileCoords at);
  // False when the object was not stored at that tile.
  bool remove(GameObject& object, TileCoords at);
  // Objects keyed by a tile in min..max (both inclusive), in tree order.
  void query(TileCoords min, TileCoords max, std::vector<GameObject*>& out) const;
  size_t size() const;

 private:
  struct Item {
    GameObject* object;
    TileCoords at;
  };
  struct Node {
    Node(int left, int top, int right, int bottom, int level)
        : x0(left), y0(top), x1(right), y1(bottom), depth(level) {}
    int x0, y0, x1, y1;  // half-open box
    int depth;
    size_t count = 0;  // items below (leaf: its own)
    std::vector<Item> items;
    std::array<std::unique_ptr<Node>, 4> children;
    bool isLeaf() const { return !children[0]; }
  };

  static Node* childFor(Node& node, TileCoords at);
  void split(Node& node);
  static void gather(Node& node, std::vector<Item>& into);
  static void queryNode(const Node& node, TileCoords min, TileCoords max, std::vector<GameObject*>& out);

  std::unique_ptr<Node> root_;
  int maxDepth_;
};

}  // namespace veldrun::game
