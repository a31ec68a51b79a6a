// Palette textures, made once per palette (or stack of palettes) and shared:
// equal colours give equal hashes and so one texture. Cleared, releasing
// every texture, when a match ends.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "engine/data/formats/palette/palette.h"
#include "engine/render/gl/texture.h"

namespace veldrun::render::gl {

class PaletteTextures {
 public:
  // 256 × 1, keyed by the palette's hash.
  const Texture& get(const Palette& palette);
  // 256 × N, one row per palette in order, keyed by the hash of the hashes.
  // Throws Error for an empty list.
  const Texture& get(std::span<const Palette* const> palettes);
  size_t size() const { return textures_.size(); }
  void clear() { textures_.clear(); }

 private:
  // The row count keeps a stack apart from a palette whose hash it happens to share.
  struct Key {
    uint32_t hash;
    size_t rows;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const { return (static_cast<size_t>(key.hash) << 16) ^ key.rows; }
  };
  std::unordered_map<Key, std::unique_ptr<Texture>, KeyHash> textures_;
};

}  // namespace veldrun::render::gl
