/*
 * Stores objects by tile in a tree of boxes, each inner node having four children, so that a range
 * query can pass over whole areas. Adding and removing walk from the root to one leaf, choosing
 * the child by the tile, and keep the counts along the way. Crowded leaves split and sparse nodes
 * join again. An object must be removed with the tile it was added under, so a moved object is
 * taken out by its old tile first.
 */
#include "engine/game/world/region_quad_tree.h"

#include <algorithm>

namespace veldrun::game {

RegionQuadTree::RegionQuadTree(int width, int height)
    : root_(std::make_unique<Node>(0, 0, std::max(1, width), std::max(1, height), 1)),
      maxDepth_(maxDepthFor(width, height)) {}

RegionQuadTree::~RegionQuadTree() = default;

int RegionQuadTree::maxDepthFor(int width, int height) {
  // For a map of 100 by 80, d starts at 20 and is halved four times to 1.25; the rest above 1 adds
  // a level, which makes 5. A side of 40 gives 8, three halvings to exactly 1, and depth 3.
  double d = std::max(width, height) / 5.0;
  if (d <= 1) return 1;
  int depth = 0;
  while (d / 2 >= 1) {
    d /= 2;
    ++depth;
  }
  return d > 1 ? depth + 1 : depth;
}

RegionQuadTree::Node* RegionQuadTree::childFor(Node& node, TileCoords at) {
  const int xm = node.x0 + (node.x1 - node.x0) / 2;
  const int ym = node.y0 + (node.y1 - node.y0) / 2;
  // Bit 0 picks the right half and bit 1 the lower, matching the order in which split makes the
  // children.
  const size_t index = (at.rx >= xm ? 1u : 0u) + (at.ry >= ym ? 2u : 0u);
  return node.children[index].get();
}

void RegionQuadTree::split(Node& node) {
  // The midpoint rounds down: a side from 0 to 5 becomes 0 to 2 and 2 to 5. It must be the same
  // sum as in childFor, or items would land in the wrong box.
  const int xm = node.x0 + (node.x1 - node.x0) / 2;
  const int ym = node.y0 + (node.y1 - node.y0) / 2;
  const int d = node.depth + 1;
  node.children[0] = std::make_unique<Node>(node.x0, node.y0, xm, ym, d);
  node.children[1] = std::make_unique<Node>(xm, node.y0, node.x1, ym, d);
  node.children[2] = std::make_unique<Node>(node.x0, ym, xm, node.y1, d);
  node.children[3] = std::make_unique<Node>(xm, ym, node.x1, node.y1, d);
  for (const Item& item : node.items) {
    Node* child = childFor(node, item.at);
    child->items.push_back(item);
    // The node's own count stays as it is, since it covers everything below.
    ++child->count;
  }
  node.items.clear();
}

void RegionQuadTree::add(GameObject& object, TileCoords at) {
  Node* node = root_.get();
  while (true) {
    ++node->count;
    if (node->isLeaf()) break;
    node = childFor(*node, at);
  }
  node->items.push_back({&object, at});
  // A box of one tile cannot be halved.
  const bool divisible = node->x1 - node->x0 > 1 || node->y1 - node->y0 > 1;
  // Only one level is split at a time. If all the items fall into one child, that child splits at
  // the next add that reaches it.
  if (node->items.size() >= kSplitAt && node->depth < maxDepth_ && divisible) split(*node);
}

void RegionQuadTree::gather(Node& node, std::vector<Item>& into) {
  if (node.isLeaf()) {
    into.insert(into.end(), node.items.begin(), node.items.end());
    return;
  }
  for (auto& child : node.children) gather(*child, into);
}

bool RegionQuadTree::remove(GameObject& object, TileCoords at) {
  std::vector<Node*> path;
  Node* node = root_.get();
  while (true) {
    path.push_back(node);
    if (node->isLeaf()) break;
    node = childFor(*node, at);
  }
  auto it = std::find_if(node->items.begin(), node->items.end(),
                         [&](const Item& item) { return item.object == &object && item.at == at; });
  if (it == node->items.end()) return false;
  node->items.erase(it);
  // Counts go down only once the item is found, so a failed remove leaves the tree unchanged.
  for (Node* n : path) --n->count;
  // The highest node on the path that has become small enough takes its items back.
  for (Node* n : path) {
    if (n->isLeaf() || n->count > kJoinAt) continue;
    std::vector<Item> items;
    gather(*n, items);
    // The items were copied out first, as resetting the children frees their lists. With
    // children[0] empty the node is a leaf again.
    for (auto& child : n->children) child.reset();
    n->items = std::move(items);
    break;
  }
  return true;
}

void RegionQuadTree::queryNode(const Node& node, TileCoords min, TileCoords max,
                               std::vector<GameObject*>& out) {
  // The query includes its max while the box excludes its far edge, so a box from 0 to 8 is
  // skipped when min is 8 but not when it is 7.
  if (node.count == 0 || max.rx < node.x0 || min.rx >= node.x1 || max.ry < node.y0 || min.ry >= node.y1)
    return;
  if (node.isLeaf()) {
    for (const Item& item : node.items) {
      if (item.at.rx >= min.rx && item.at.rx <= max.rx && item.at.ry >= min.ry && item.at.ry <= max.ry)
        out.push_back(item.object);
    }
    return;
  }
  for (const auto& child : node.children) queryNode(*child, min, max, out);
}

void RegionQuadTree::query(TileCoords min, TileCoords max, std::vector<GameObject*>& out) const {
  queryNode(*root_, min, max, out);
}

size_t RegionQuadTree::size() const {
  return root_->count;
}

}  // namespace veldrun::game
