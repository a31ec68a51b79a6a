/*
 * Checks colour tables from file to use: reading and writing PAL bytes, hashing, remapping to a
 * player colour, stacking into a texture, and choosing a palette from art keys. HSV and hex
 * conversion and the rules [Colors] table are covered as well. File components are six-bit and
 * come out times four, so full brightness is 252 rather than 255, and many expected values below
 * follow from that. Hashes serve to show whether a table has changed, which matters most for
 * clones that are remapped while the source is still in use.
 */
#include "engine/data/formats/palette/palette.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/formats/palette/art_palette.h"
#include "engine/data/formats/palette/pal_writer.h"
#include "engine/data/formats/palette/palette_texture.h"
#include "engine/data/formats/palette/player_colors.h"

namespace veldrun {
namespace {

// Entry i holds (i % 64, 63 - i % 64, 63) before the scaling by four, so entry 16 reads (64, 188,
// 252). The pattern repeats every 64 entries.
Palette rampPalette() {
  std::vector<uint8_t> values;
  for (int i = 0; i < 256; ++i) values.insert(values.end(), {uint8_t(i % 64), uint8_t(63 - i % 64), 63});
  return Palette::fromSixBitValues(values);
}

TEST(Palette, ReadsSixBitValuesTimesFourFromThePalFile) {
  std::vector<uint8_t> pal(768, 0);
  // Bytes 3 to 5 are colour 1: 63, 1 and 32 times four give 252, 4 and 128, which is FC 04 80 in
  // hex.
  pal[3] = 63, pal[4] = 1, pal[5] = 32;
  pal.push_back(99);  // bytes past 768 are not colours
  Palette palette = Palette::fromFile(VirtualFile::fromBytes(pal, "test.pal"));
  EXPECT_EQ(palette.size(), 256u);
  EXPECT_EQ(palette.getColor(1), (Color{252, 4, 128}));
  EXPECT_EQ(palette.getColorAsHex(1), 0xFC0480u);
  // An index outside the table yields the default colour instead of an error, on both sides.
  EXPECT_EQ(palette.getColor(300), Color{});
  EXPECT_EQ(palette.getColor(-1), Color{});
}

TEST(Palette, ShortPalFileIsAnError) {
  // One byte short of 256 * 3 = 768 is refused; the reader does not fill up the last colour.
  EXPECT_THROW(Palette::fromFile(VirtualFile::fromBytes(std::vector<uint8_t>(767, 1), "short.pal")),
               PaletteError);
}

TEST(Palette, WriterRoundTripsSixBitColours) {
  Palette palette = rampPalette();
  std::vector<uint8_t> pal = writePalFile(palette);
  ASSERT_EQ(pal.size(), 768u);
  Palette again = Palette::fromFile(VirtualFile::fromBytes(pal, "ramp.pal"));
  // The trip is exact because the ramp's components are multiples of four, which six-bit values
  // can hold without loss.
  EXPECT_EQ(again.colors(), palette.colors());
  EXPECT_EQ(again.hash(), palette.hash());
}

TEST(Palette, HashIsFnv1aOfTheColourBytes) {
  // FNV-1a of the bytes 1, 2, 3, computed by hand.
  uint32_t h = 2166136261u;
  // FNV-1a applies the xor before the multiplication, and the product wraps at 32 bits.
  for (uint32_t b : {1u, 2u, 3u}) h = (h ^ b) * 16777619u;
  EXPECT_EQ(Palette::fromColors({{1, 2, 3}}).hash(), h);
  EXPECT_EQ(Palette::fromColors({{1, 2, 3}}, 42u).hash(), 42u);  // a carried hash is kept
}

TEST(Palette, RemapOfACloneChangesOnlyTheCloneAndEntries16To31) {
  const Palette shared = rampPalette();
  Palette copy = shared.clone();
  EXPECT_EQ(copy.hash(), shared.hash());
  // For white, entry 16 gets 63 * 4 = 252 and the ramp darkens to 8 * 4 = 32 at entry 31.
  copy.remap({255, 255, 255});
  EXPECT_EQ(copy.getColor(16), (Color{252, 252, 252}));
  EXPECT_EQ(copy.getColor(31), (Color{32, 32, 32}));
  // 15 and 32 lie directly outside the remapped range, so a bound that is off by one shows here.
  for (int i : {0, 15, 32, 255}) EXPECT_EQ(copy.getColor(i), shared.getColor(i)) << i;
  EXPECT_NE(copy.hash(), shared.hash());
  // The source must still hash like a freshly built ramp, which shows that the clone does not
  // write into shared colours.
  EXPECT_EQ(shared.hash(), rampPalette().hash());
  // The green part traced: 128 / 255 * 236 is about 118.5 and is cut to 118. Entry 17 uses step
  // 59, one below the 63 of entry 16.
  EXPECT_EQ(copy.clone().remap({0, 128, 255}).getColor(17), (Color{0, 118, 236}));  // floor(c/255·59·4)
}

TEST(Palette, RemapOfASmallPaletteChangesWhatExistsAndSaysSo) {
  LogCapture capture;
  Palette small = Palette::fromColors(std::vector<Color>(20, Color{1, 1, 1}));
  // Of entries 16 to 31 just 16 to 19 exist. They are recoloured, the table does not grow, and the
  // shortfall is logged.
  small.remap({255, 0, 0});
  EXPECT_EQ(small.size(), 20u);
  EXPECT_EQ(small.getColor(19), (Color{208, 0, 0}));  // 52·4
  EXPECT_TRUE(capture.contains("Palette too small to remap fully."));
}

TEST(Palette, SetColorsCutsTo256AndRehashes) {
  Palette palette;
  std::vector<Color> many(300, Color{5, 6, 7});
  palette.setColors(many);
  EXPECT_EQ(palette.size(), 256u);
  // The hash must cover the 256 colours that were kept, not the 300 passed in.
  EXPECT_EQ(palette.hash(), hashColors(palette.colors()));
}

TEST(Color, FromHsvCoversEverySectorAndGrey) {
  struct Case {
    double h, s, v;
    Color expected;
  };
  // Hue, saturation and value all run from 0 to 255, so a hue of 42.5 means 60 degrees. The last
  // row: hue 30 is about 42.4 degrees, sector 0 at f = 0.706; with saturation 0.784 the green part
  // is 180 * (1 - 0.784 * 0.294), about 138.5, cut to 138, and the blue part is 180 * 0.216, cut
  // to 38.
  const Case cases[] = {
      {0, 0, 255, {255, 255, 255}},      // no saturation: the value
      {0, 0, 128, {128, 128, 128}},      //
      {0, 255, 255, {255, 0, 0}},        // sector 0
      {42.5, 255, 255, {255, 255, 0}},   // hue 60: sector 1 at f = 0
      {85, 255, 255, {0, 255, 0}},       // 120: sector 2
      {127.5, 255, 255, {0, 255, 255}},  // 180: sector 3
      {170, 255, 255, {0, 0, 255}},      // 240: sector 4
      {212.5, 255, 255, {255, 0, 255}},  // 300: sector 5
      {255, 255, 255, {255, 0, 0}},      // 360 wraps to 0
      {21.25, 255, 255, {255, 127, 0}},  // hue 30: t = 0.5 → floor(127.5)
      {30, 200, 180, {180, 138, 38}},    // a typical rules entry
  };
  for (const Case& c : cases)
    EXPECT_EQ(Color::fromHsv(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

TEST(Color, HexForms) {
  EXPECT_EQ((Color{1, 2, 3}).asHex(), 0x010203u);
  EXPECT_EQ((Color{1, 2, 3}).asHexString(), "#010203");
  // 171 is ab: letters are lower case, and a zero channel still takes two digits.
  EXPECT_EQ((Color{255, 171, 0}).asHexString(), "#ffab00");
}

TEST(PaletteTexture, RowsPerPaletteWithIndexZeroTransparent) {
  const Palette a = rampPalette();
  Palette b = a.clone();
  b.remap({255, 0, 0});
  const Palette* both[] = {&a, &b};
  // x is the colour index and y the palette's place in the list, so row 0 is a and row 1 is b.
  Bitmap texture = paletteTextureBitmap(both);
  ASSERT_EQ(texture.width(), 256);
  ASSERT_EQ(texture.height(), 2);
  EXPECT_EQ(texture.pixel(0, 0)[3], 0);
  EXPECT_EQ(texture.pixel(1, 0)[3], 255);
  EXPECT_EQ(texture.pixel(16, 1)[0], 252);
  EXPECT_EQ(texture.pixel(16, 0)[0], a.getColor(16).r);
  const Palette* one[] = {&a};
  EXPECT_EQ(paletteStackHash(one), a.hash());
  const Palette* swapped[] = {&b, &a};
  // The order counts in the hash, since swapping the palettes swaps the rows of the texture.
  EXPECT_NE(paletteStackHash(both), paletteStackHash(swapped));
  EXPECT_THROW(paletteTextureBitmap({}), Error);
}

TEST(ArtPalette, KeysAndKindsChooseThePalette) {
  struct Case {
    const char* what;
    ArtPaletteKeys keys;
    PaletteType type;
    LightingType lighting;
    bool remappable;
  };
  // Sets the kind and leaves the other keys at their defaults, so the table shows what the kind
  // alone decides.
  auto keys = [](ArtObjectKind kind) {
    ArtPaletteKeys k;
    k.kind = kind;
    return k;
  };
  Case cases[] = {
      {"vehicle", keys(ArtObjectKind::Vehicle), PaletteType::Unit, LightingType::Default, true},
      {"smudge", keys(ArtObjectKind::Smudge), PaletteType::Iso, LightingType::Default, false},
      {"overlay", keys(ArtObjectKind::Overlay), PaletteType::Overlay, LightingType::Default, false},
      {"animation", keys(ArtObjectKind::Animation), PaletteType::Anim, LightingType::Default, false},
  };
  for (const Case& c : cases) {
    ArtPalette art = chooseArtPalette(c.keys);
    EXPECT_EQ(art.type, c.type) << c.what;
    EXPECT_EQ(art.lighting, c.lighting) << c.what;
    EXPECT_EQ(art.remappable, c.remappable) << c.what;
  }
  ArtPaletteKeys building = keys(ArtObjectKind::Building);
  building.palette = "lib";
  building.customPalette = "anim~~~.pal";  // CustomPalette wins over Palette
  EXPECT_EQ(chooseArtPalette(building).type, PaletteType::Custom);
  EXPECT_EQ(chooseArtPalette(building).customName, "anim~~~.pal");
  // The custom palette is still set here; this key takes remapping away all the same.
  building.terrainPalette = true;
  EXPECT_FALSE(chooseArtPalette(building).remappable);
  ArtPaletteKeys anim = keys(ArtObjectKind::Infantry);
  // The key outranks the kind: infantry would not get the animation palette without it, and the
  // lighting goes too.
  anim.animPalette = true;
  EXPECT_EQ(chooseArtPalette(anim).type, PaletteType::Anim);
  EXPECT_EQ(chooseArtPalette(anim).lighting, LightingType::None);
  ArtPaletteKeys wall = keys(ArtObjectKind::Overlay);
  // A wall leaves the plain overlay row of the table above and is lit and coloured differently.
  wall.isWall = true;
  EXPECT_EQ(chooseArtPalette(wall).type, PaletteType::Unit);
  EXPECT_EQ(chooseArtPalette(wall).lighting, LightingType::Ambient);
  ArtPaletteKeys crate = keys(ArtObjectKind::Overlay);
  crate.isCrate = true;
  EXPECT_EQ(chooseArtPalette(crate).type, PaletteType::Iso);
  EXPECT_EQ(chooseArtPalette(crate).lighting, LightingType::Full);
  ArtPaletteKeys firer = keys(ArtObjectKind::Projectile);
  // Projectiles take on the owner's colours through this key.
  firer.firersPalette = true;
  EXPECT_TRUE(chooseArtPalette(firer).remappable);
}

}  // namespace
}  // namespace veldrun

namespace veldrun {
namespace {

TEST(PlayerColors, RulesTableAndMultiplayerOrder) {
  std::string rules = "[Colors]\n";
  // The entries are HSV, so 30,200,180 becomes the (180, 138, 38) expected further down.
  for (std::string_view name : kMultiplayerColorNames) rules += std::string(name) + "=30,200,180\n";
  // Broken lacks a component and TooBig exceeds 255. Both are left out while the rest of the table
  // still loads; the lower-case white is there for the lookup in capitals.
  rules += "Broken=1,2\nTooBig=1,2,300\nwhite=0,0,255\n";
  LogCapture capture;
  CaseInsensitiveMap<Color> colors = readRulesColors(IniFile(rules));
  EXPECT_EQ(*colors.find("WHITE"), (Color{255, 255, 255}));
  EXPECT_EQ(colors.find("Broken"), nullptr);
  EXPECT_EQ(colors.find("TooBig"), nullptr);
  EXPECT_TRUE(capture.contains("entry Broken"));
  auto multiplayer = getMultiplayerColors(colors);
  ASSERT_EQ(multiplayer.size(), 8u);
  // The result follows a fixed order with Gold first and Magenta last, so positions can serve as
  // colour numbers.
  EXPECT_EQ(multiplayer[0].first, "Gold");
  EXPECT_EQ(multiplayer[7].first, "Magenta");
  EXPECT_EQ(multiplayer[3].second, (Color{180, 138, 38}));
  // A missing multiplayer colour is an error that names it, unlike a malformed entry, which is
  // just skipped.
  colors.erase("Purple");
  try {
    getMultiplayerColors(colors);
    ADD_FAILURE();
  } catch (const PlayerColorError& e) {
    EXPECT_STREQ(e.what(), "Multiplayer color \"Purple\" does not exist in the rules [Colors] section.");
  }
  EXPECT_THROW(readRulesColors(IniFile("[General]\n")), PlayerColorError);
}

}  // namespace
}  // namespace veldrun
