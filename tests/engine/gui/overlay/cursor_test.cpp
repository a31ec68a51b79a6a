// The pointer: the game's arrow from "mouse.shp" and "mousepal.pal" drawn in
// the palette's colours with its tip at the pointer, and our own arrow when
// the art is missing or broken.
#include <gtest/gtest.h>

#include <optional>

#include "common/log.h"
#include "engine/data/formats/palette/pal_writer.h"
#include "engine/data/formats/shp/shp_writer.h"
#include "engine/data/vfs/mem_archive.h"
#include "engine/gui/overlay/cursor.h"
#include "engine/render/canvas/canvas_fixture.h"

namespace veldrun::gui {
namespace {

using render::testing::pixelAt;
using render::testing::Rgba;

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The cursor art of a VFS holding `files` (name and bytes).
std::optional<CursorArt> artOf(const Files& files) {
  VirtualFileSystem vfs;
  auto archive = std::make_shared<MemArchive>();
  for (const auto& [name, bytes] : files) archive->addFile(VirtualFile::fromBytes(bytes, name));
  vfs.addArchive(archive, "art.mix");
  return loadCursorArt(vfs);
}

// An 8 x 8 arrow frame of index 5 (its first row index 6), then a second frame.
std::vector<uint8_t> mouseShp() {
  ShpFile shp("mouse.shp");
  std::vector<uint8_t> pixels(64, 5);
  std::fill(pixels.begin(), pixels.begin() + 8, 6);
  shp.addImage({.x = 0, .y = 0, .width = 8, .height = 8, .imageData = pixels});
  shp.addImage({.x = 0, .y = 0, .width = 8, .height = 8, .imageData = std::vector<uint8_t>(64, 7)});
  return writeShpFile(shp, ShpCompression::Raw);
}

std::vector<uint8_t> mousePal() {
  std::vector<Color> colors(256);
  colors[5] = Color::fromRgb(0, 200, 0);
  colors[6] = Color::fromRgb(200, 0, 200);
  colors[7] = Color::fromRgb(255, 255, 0);
  return writePalFile(Palette::fromColors(colors));
}

class CursorTest : public render::testing::CanvasGlTest {
 protected:
  Bitmap drawnAt(const Cursor& cursor) {
    return drawn(64, 64, [&](render::Canvas& canvas) { cursor.draw(canvas); });
  }
};

TEST_F(CursorTest, TheGameArrowIsDrawnInItsPaletteAtThePointer) {
  std::optional<CursorArt> art = artOf({{"mouse.shp", mouseShp()}, {"mousepal.pal", mousePal()}});
  ASSERT_TRUE(art);
  Cursor cursor(std::move(art));
  EXPECT_TRUE(cursor.fromArt());
  cursor.moveTo({20, 30});
  const Bitmap out = drawnAt(cursor);
  // PAL files keep six bits a channel, so 200 comes back near 200.
  const Rgba tip = pixelAt(out, 20, 30);
  EXPECT_GT(tip.r, 150);
  EXPECT_EQ(tip.g, 0);
  const Rgba body = pixelAt(out, 27, 37);
  EXPECT_EQ(body.r, 0);
  EXPECT_GT(body.g, 150);
  EXPECT_EQ(pixelAt(out, 19, 30), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(out, 28, 37), (Rgba{0, 0, 0, 255}));
}

TEST_F(CursorTest, WithoutUsableArtOurOwnArrowIsDrawn) {
  struct Case {
    const char* what;
    Files files;
    const char* logged;
  };
  const Case cases[] = {
      {"no sprite", {{"mousepal.pal", mousePal()}}, "The content has no mouse.shp"},
      {"no palette", {{"mouse.shp", mouseShp()}}, "The content has no mousepal.pal"},
      {"a broken sprite",
       {{"mouse.shp", {1, 2, 3}}, {"mousepal.pal", mousePal()}},
       "mouse.shp has no arrow frame"},
      {"a broken palette", {{"mouse.shp", mouseShp()}, {"mousepal.pal", {1, 2, 3}}}, "could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    std::optional<CursorArt> art = artOf(c.files);
    EXPECT_FALSE(art);
    EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0];
    Cursor cursor(std::move(art));
    EXPECT_FALSE(cursor.fromArt());
    cursor.moveTo({10, 10});
    const Bitmap out = drawnAt(cursor);
    EXPECT_EQ(pixelAt(out, 11, 13), (Rgba{255, 255, 255, 255}));  // inside the white arrow
    EXPECT_EQ(pixelAt(out, 9, 10), (Rgba{0, 0, 0, 255}));
  }
}

}  // namespace
}  // namespace veldrun::gui
