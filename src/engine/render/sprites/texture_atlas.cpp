/*
 * Gives each picture its own bordered place in one indexed bitmap. packTextureAtlas turns the
 * picture sizes into padded boxes, sorts them widest first and hands them one by one to a Packer,
 * which takes a free node of its tree or grows the root. The node's position becomes the picture's
 * rectangle. Pixels are allocated and copied only after the last box is placed, because the size
 * isn't final before that. Empty pictures keep a zero box and take no part in the packing.
 */
#include "engine/render/sprites/texture_atlas.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace veldrun::render {

namespace {

struct Box {
  int width = 0;
  int height = 0;
};

// A node of the packing tree: a free or used rectangle; a used one is split
// into the rest of its width (right) and the rest of its height (down).
struct Node {
  int x = 0, y = 0, width = 0, height = 0;
  bool used = false;
  std::unique_ptr<Node> right, down;
};

std::unique_ptr<Node> makeNode(int x, int y, int width, int height, bool used = false) {
  auto node = std::make_unique<Node>();
  node->x = x, node->y = y, node->width = width, node->height = height, node->used = used;
  return node;
}

Node* findNode(Node* node, const Box& box) {
  if (!node) return nullptr;
  if (node->used) {
    if (Node* found = findNode(node->right.get(), box)) return found;
    return findNode(node->down.get(), box);
  }
  return box.width <= node->width && box.height <= node->height ? node : nullptr;
}

// The strip below keeps the node's full width and the rest on the right only the box's height, so
// the two never overlap: a 4x6 box in a 10x10 node leaves 10x4 below and 6x6 on the right.
Node* splitNode(Node* node, const Box& box) {
  node->used = true;
  node->down = makeNode(node->x, node->y + box.height, node->width, node->height - box.height);
  node->right = makeNode(node->x + box.width, node->y, node->width - box.width, box.height);
  return node;
}

class Packer {
 public:
  explicit Packer(const Box& first) : root_(makeNode(0, 0, first.width, first.height)) {}

  const Node& root() const { return *root_; }

  Node* place(const Box& box) {
    if (Node* node = findNode(root_.get(), box)) return splitNode(node, box);
    return grow(box);
  }

 private:
  // Prefers the direction that keeps the root near square. With 8x8 boxes, an 8x8 root grows right
  // to 16x8 by the fallback, then down to 16x16 because 16 >= 8 + 8. As boxes come widest first,
  // none is wider than the root, so canDown holds.
  Node* grow(const Box& box) {
    const bool canRight = box.height <= root_->height;
    const bool canDown = box.width <= root_->width;
    const bool shouldRight = canRight && root_->height >= root_->width + box.width;
    const bool shouldDown = canDown && root_->width >= root_->height + box.height;
    if (shouldRight) return growRight(box);
    if (shouldDown) return growDown(box);
    if (canRight) return growRight(box);
    if (canDown) return growDown(box);
    return nullptr;
  }

  Node* growRight(const Box& box) {
    auto root = makeNode(0, 0, root_->width + box.width, root_->height, true);
    // The new root's size had to be read before this move, which leaves root_ null. Only ownership
    // moves, so pointers to existing nodes stay valid.
    root->down = std::move(root_);
    root->right = makeNode(root->down->width, 0, box.width, root->height);
    root_ = std::move(root);
    Node* node = findNode(root_.get(), box);
    return node ? splitNode(node, box) : nullptr;
  }

  Node* growDown(const Box& box) {
    auto root = makeNode(0, 0, root_->width, root_->height + box.height, true);
    root->right = std::move(root_);
    root->down = makeNode(0, root->right->height, root->width, box.height);
    root_ = std::move(root);
    Node* node = findNode(root_.get(), box);
    return node ? splitNode(node, box) : nullptr;
  }

  std::unique_ptr<Node> root_;
};

int roundUpEven(int value) {
  return value + (value & 1);
}

// Copies the picture (non-zero indices) to (x, y) and repeats its outer rows
// and columns into the border around it.
void blit(Bitmap& atlas, const Bitmap& picture, int x, int y) {
  atlas.drawIndexed(picture.data(), picture.width(), picture.height(), x, y);
  const int w = picture.width(), h = picture.height();
  auto copy = [&](int fromX, int fromY, int toX, int toY) {
    *atlas.pixel(toX, toY) = *atlas.pixel(fromX, fromY);
  };
  for (int i = 0; i < w; ++i) {
    copy(x + i, y, x + i, y - 1);
    copy(x + i, y + h - 1, x + i, y + h);
  }
  // Starts at -1 and ends at h, after the rows are done, so that the corners are filled from the
  // border rows just written.
  for (int j = -1; j <= h; ++j) {
    copy(x, y + j, x - 1, y + j);
    copy(x + w - 1, y + j, x + w, y + j);
  }
}

}  // namespace

TextureAtlas packTextureAtlas(const std::vector<const Bitmap*>& pictures, int maxSide) {
  std::vector<Box> boxes(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Bitmap& p = *pictures[i];
    // Two pixels for the border, then rounded up to even: a picture 5 wide gets a box 8 wide.
    if (p.width() > 0 && p.height() > 0) boxes[i] = {roundUpEven(p.width() + 2), roundUpEven(p.height() + 2)};
  }
  std::vector<size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (boxes[a].width != boxes[b].width) return boxes[a].width > boxes[b].width;
    return boxes[a].height > boxes[b].height;
  });
  TextureAtlas atlas;
  atlas.rects.resize(pictures.size());
  // The widest box is first, so a zero width here means that no picture has any pixels.
  if (order.empty() || boxes[order.front()].width == 0) {
    atlas.pixels = Bitmap(1, 1, PixelFormat::Indexed);
    return atlas;
  }
  Packer packer(boxes[order.front()]);
  for (size_t i : order) {
    if (boxes[i].width == 0) continue;
    const Node* node = packer.place(boxes[i]);
    if (!node || packer.root().width > maxSide || packer.root().height > maxSide) throw AtlasError();
    atlas.rects[i] = {node->x + 1, node->y + 1, pictures[i]->width(), pictures[i]->height()};
  }
  atlas.pixels = Bitmap(packer.root().width, packer.root().height, PixelFormat::Indexed);
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (boxes[i].width > 0) blit(atlas.pixels, *pictures[i], atlas.rects[i].x, atlas.rects[i].y);
  }
  return atlas;
}

}  // namespace veldrun::render
