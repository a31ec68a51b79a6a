// Packing pictures into one atlas: every picture lands whole, none overlaps
// another (borders included), and the border repeats the picture's edges.
#include <gtest/gtest.h>

#include "engine/render/sprites/texture_atlas.h"

namespace veldrun::render {
namespace {

Bitmap filled(int width, int height, uint8_t index) {
  Bitmap bitmap(width, height, PixelFormat::Indexed);
  for (uint8_t& p : bitmap.data()) p = index;
  return bitmap;
}

TEST(TextureAtlas, PacksEveryPictureApartWithRepeatedBorders) {
  std::vector<Bitmap> pictures;
  for (int i = 0; i < 40; ++i)
    pictures.push_back(filled(3 + (i * 7) % 23, 2 + (i * 5) % 17, static_cast<uint8_t>(i + 1)));
  pictures.push_back(Bitmap());  // an empty frame
  std::vector<const Bitmap*> list;
  for (const Bitmap& p : pictures) list.push_back(&p);
  const TextureAtlas atlas = packTextureAtlas(list, 4096);
  ASSERT_EQ(atlas.rects.size(), pictures.size());
  EXPECT_EQ(atlas.rects.back(), AtlasRect{});
  for (size_t i = 0; i + 1 < pictures.size(); ++i) {
    const AtlasRect& r = atlas.rects[i];
    ASSERT_EQ(r.width, pictures[i].width());
    ASSERT_EQ(r.height, pictures[i].height());
    // The picture and its one-pixel border hold its index only.
    for (int y = r.y - 1; y <= r.y + r.height; ++y)
      for (int x = r.x - 1; x <= r.x + r.width; ++x)
        ASSERT_EQ(*atlas.pixels.pixel(x, y), i + 1) << "picture " << i << " at " << x << "," << y;
  }
}

TEST(TextureAtlas, ThrowsWhenThePicturesDoNotFit) {
  const Bitmap big = filled(300, 300, 1);
  const std::vector<const Bitmap*> list = {&big, &big};
  EXPECT_THROW(packTextureAtlas(list, 512), AtlasError);
}

}  // namespace
}  // namespace veldrun::render
