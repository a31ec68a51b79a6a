/*
 * Finds palette textures by key and builds the ones not yet present. A single palette goes through
 * the same path as a list of one. Returned references last until clear, because growing the map
 * does not move the textures.
 */
#include "engine/render/gl/palette_textures.h"

#include "engine/data/formats/palette/palette_texture.h"

namespace veldrun::render::gl {

const Texture& PaletteTextures::get(const Palette& palette) {
  const Palette* one[] = {&palette};
  return get(one);
}

const Texture& PaletteTextures::get(std::span<const Palette* const> palettes) {
  const Key key{paletteStackHash(palettes), palettes.size()};
  auto found = textures_.find(key);
  if (found != textures_.end()) return *found->second;
  auto texture = std::make_unique<Texture>(Texture::fromBitmap(paletteTextureBitmap(palettes)));
  return *textures_.emplace(key, std::move(texture)).first->second;
}

}  // namespace veldrun::render::gl
