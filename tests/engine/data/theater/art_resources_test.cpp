// The art caches and theaters working on a mounted installation.
#include "engine/data/theater/art_resources.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/formats/audio/bag_sounds.h"
#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/palette/pal_writer.h"
#include "engine/data/formats/shp/shp_writer.h"
#include "engine/data/mix/mix_writer.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/data/vfs/mem_directory.h"

namespace veldrun {
namespace {

std::string text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string mixOf(std::initializer_list<std::pair<std::string, std::string>> members) {
  MixWriter writer;
  for (const auto& [name, bytes] : members) writer.add(name, bytes);
  return text(writer.write());
}

// Builds a TMP file with one filled cell whose 900 data bytes all hold fill. The value works as a
// marker: tileData[0] is 3 for clear01.tem and 4 for clear01a.tem, so the test can see which
// variant a lookup returned.
std::string tileFile(uint8_t fill) {
  TmpFile tmp;
  tmp.width = tmp.height = 1;
  tmp.images.resize(1);
  tmp.images[0] = TmpImage{};
  tmp.images[0]->tileData.assign(900, fill);
  return text(writeTmpFile(tmp));
}

// The six empty archives are there to pass the required-file check of the yr profile. What the
// theater needs sits in isotemp.mix, tem.mix and the loose palettes, and the sound bank is a loose
// .bag and .idx pair. The temperate INI is packed next to its tiles, so it can only be read once
// isotemp.mix is mounted.
std::shared_ptr<testing::MemDirectory> installation() {
  const std::string pal = text(writePalFile(Palette::fromColors(std::vector<Color>(256, Color{4, 8, 12}))));
  ShpFile shp("ggconst.shp");
  shp.addImage(ShpImage{0, 0, 2, 1, {1, 2}});
  std::vector<int16_t> samples(2000, 500);
  AudioBankFiles bank =
      writeAudioBank({BankSound{"click", 22050, kIdxImaAdpcm, 512, encodeImaAdpcm(samples, 1, 512)}});
  auto dir = std::make_shared<testing::MemDirectory>();
  dir->add("language.mix", mixOf({}))
      .add("multi.mix", mixOf({}))
      .add("ra2.mix", mixOf({}))
      .add("langmd.mix", mixOf({}))
      .add("multimd.mix", mixOf({}))
      .add("ra2md.mix", mixOf({}))
      .add("isotemp.mix",
           mixOf({{"clear01.tem", tileFile(3)},
                  {"clear01a.tem", tileFile(4)},
                  {"temperatmd.ini",
                   "[General]\n[TileSet0000]\nFileName=clear\nSetName=Clear\nTilesInSet=1\n"}}))
      .add("tem.mix", mixOf({{"ggconst.shp", text(writeShpFile(shp, ShpCompression::RunLength))}}))
      .add("audio.bag", bank.bag)
      .add("audio.idx", bank.idx);
  // These palettes share the same bytes, so a colour check proves that a palette was decoded, not
  // which file it came from.
  for (const char* name : {"isotem.pal", "unittem.pal", "temperat.pal", "libtem.pal", "anim.pal"})
    dir->add(name, pal);
  return dir;
}

TEST(ArtResources, TheaterTilesImagesAndSoundsThroughTheEngine) {
  Engine engine;
  ArtResources art(engine);
  engine.initRfs(installation());
  mountGameResources(engine, gameProfile("yr"));
  EXPECT_THROW(art.loadTheater(TheaterType::Temperate), TheaterError);  // rules not loaded yet
  // The refused call above leaves nothing behind that blocks a retry: with both flags set, the
  // same load succeeds.
  art.setRulesAndArtLoaded(true);
  art.setGameResSource(true);

  Theater& theater = art.loadTheater(TheaterType::Temperate);
  EXPECT_TRUE(engine.vfs().hasArchive("isotemp.mix"));
  EXPECT_TRUE(engine.vfs().hasArchive("tem.mix"));
  EXPECT_EQ(theater.tileSets->getTile(0)->files, (std::vector<std::string>{"clear01.tem", "clear01a.tem"}));
  EXPECT_EQ(theater.tileSets->getTileImage(0, 0, pickFirst).image->tileData[0], 3);
  EXPECT_EQ(theater.getPalette(PaletteType::Unit)->getColor(5), (Color{4, 8, 12}));
  // No gtconst.shp in temperate, so the generic g-variant is used.
  EXPECT_EQ(art.imageFinder().find("GTCONST", false, false)->numImages(), 1);
  EXPECT_EQ(art.imageFinder().getFilename("GTCONST", false, false), "ggconst.shp");

  // The bank entry is called click, in lower case and without an extension, and CLICK.WAV still
  // finds it.
  std::shared_ptr<const WavFile> click = art.getSounds().get("CLICK.WAV");
  ASSERT_NE(click, nullptr);
  // IMA ADPCM packs a sample into 4 bits, so 16 here means the sound arrives as decoded PCM.
  EXPECT_EQ(WavChunks::parse(click->data()).format.bitsPerSample, 16);

  art.unloadTheater(TheaterType::Temperate);
  EXPECT_FALSE(engine.vfs().hasArchive("isotemp.mix"));
  EXPECT_EQ(art.getTileData().size(), 0u);  // what came out of the theater's archives is dropped
  // The last type outlives the unload, so it does not tell whether a theater is mounted now.
  EXPECT_EQ(art.getLastTheaterType(), TheaterType::Temperate);
}

}  // namespace
}  // namespace veldrun
