// `veldrun inspect --json` and `veldrun convert` on art and sound files made
// by our writers, and on the art inside the corpus archives.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "common/text.h"
#include "engine/data/formats/audio/bag_sounds.h"
#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/formats/hva/hva_file.h"
#include "engine/data/formats/palette/pal_writer.h"
#include "engine/data/formats/pcx/pcx_writer.h"
#include "engine/data/formats/shp/shp_writer.h"
#include "engine/data/formats/tmp/tmp_file.h"
#include "engine/data/formats/vxl/vxl_writer.h"
#include "engine/data/mix/mix_file.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

testing::ProcessResult runVeldrun(const std::string& arguments) {
  return testing::runCommand(std::string(VELDRUN_EXECUTABLE) + " " + arguments);
}

// The stream is a temporary, closed at the end of the statement, so the bytes are written out
// before a command reads the file.
void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Single quotes let the shell take a path with spaces as one word. The path itself must not
// contain a single quote.
std::string quoted(const std::filesystem::path& path) {
  std::string out(1, '\'');
  out.append(path.string()).push_back('\'');
  return out;
}

// Parsing with exceptions turned off gives a discarded value for output that is not JSON, so a
// comparison with the expected object fails instead of the parser throwing.
nlohmann::json inspectJson(const std::filesystem::path& path) {
  testing::ProcessResult run = runVeldrun("inspect --json " + quoted(path));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return nlohmann::json::parse(run.output, nullptr, false);
}

// A PNG file starts with one non-text byte and then "PNG", hence the offset of 1. The zeroed
// buffer makes a missing or very short file answer false.
bool isPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  return std::string_view(signature + 1, 3) == "PNG";
}

// Writes one small file of each format into a temporary folder before each test. The counts and
// sizes chosen here are what the tests expect back, so a change to a file needs the matching
// change in its expectation.
class ArtFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ShpFile shp("unit.shp");
    // One image of 3 by 2 with its 6 pixels, then an empty one: two frames, of which one is
    // non-empty.
    shp.addImage(ShpImage{0, 0, 3, 2, {1, 2, 3, 0, 5, 6}});
    shp.addImage(ShpImage{});
    writeFile(dir / "unit.shp", writeShpFile(shp, ShpCompression::RunLength));
    writeFile(dir / "unit.pal", writePalFile(Palette::fromColors(std::vector<Color>(256, Color{8, 16, 32}))));
    writeFile(dir / "flag.pcx", writeRgbPcx(2, 1, std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

    VxlSection section;
    section.name = "body";
    section.sizeX = section.sizeY = section.sizeZ = 2;
    section.maxBounds = {2, 2, 2};
    // One span with two voxels, which the inspection must count as 2. The normals mode is not set
    // here, yet the test expects 4.
    section.spans.push_back({0, 0, {{0, 0, 0, 5, 1}, {0, 0, 1, 6, 2}}});
    VxlFile vxl{"tank.vxl", {section}, 2};
    writeFile(dir / "tank.vxl", writeVxlFile(vxl));
    // Two matrices for the single section make two frames.
    writeFile(dir / "tank.hva",
              writeHvaFile(HvaFile{"tank.hva", {{"body", {Matrix4::identity(), Matrix4::identity()}}}}));

    TmpFile tmp;
    tmp.width = 2, tmp.height = 1;
    // Two cells for a 2 by 1 template, with only the first filled, so the inspection must tell 2
    // cells from 1 present.
    tmp.images.resize(2);
    tmp.images[0] = TmpImage{};
    // 900 is half of 60 * 30, the cell size the test expects.
    tmp.images[0]->tileData.assign(900, 7);
    writeFile(dir / "clear01.tem", writeTmpFile(tmp));

    // 3000 samples do not fill whole blocks: at 1017 samples to a 512-byte mono block they need
    // three, the last one padded.
    std::vector<int16_t> samples(3000, 1200);
    AudioBankFiles bank =
        writeAudioBank({BankSound{"click", 22050, kIdxPcm, 0, {1, 0, 2, 0}},
                        BankSound{"voice", 22050, kIdxImaAdpcm, 512, encodeImaAdpcm(samples, 1, 512)}});
    writeFile(dir / "audio.idx", bank.idx);
    writeFile(dir / "audio.bag", bank.bag);
  }

  testing::TempDir dir;
};

TEST_F(ArtFiles, InspectJsonNamesTheFields) {
  // Comparing whole objects makes an added or renamed field fail the test, not just a wrong value.
  EXPECT_EQ(inspectJson(dir / "unit.shp"),
            nlohmann::json::parse(R"({"format":"shp","width":3,"height":2,"frames":2,"nonEmptyFrames":1})"));
  EXPECT_EQ(inspectJson(dir / "unit.pal")["colors"], 256);
  EXPECT_EQ(inspectJson(dir / "flag.pcx"),
            nlohmann::json::parse(R"({"format":"pcx","width":2,"height":1,"kind":"rgb24"})"));
  nlohmann::json vxl = inspectJson(dir / "tank.vxl");
  EXPECT_EQ(vxl["format"], "vxl");
  EXPECT_EQ(vxl["sections"],
            nlohmann::json::parse(R"([{"name":"body","size":[2,2,2],"normalsMode":4,"voxels":2}])"));
  EXPECT_EQ(inspectJson(dir / "tank.hva"),
            nlohmann::json::parse(R"({"format":"hva","frames":2,"sections":1})"));
  nlohmann::json tmp = inspectJson(dir / "clear01.tem");
  EXPECT_EQ(tmp["format"], "tmp");
  EXPECT_EQ(tmp["cellWidth"], 60);
  EXPECT_EQ(tmp["cellHeight"], 30);
  EXPECT_EQ(tmp["cells"], 2);
  EXPECT_EQ(tmp["present"], 1);
  nlohmann::json idx = inspectJson(dir / "audio.idx");
  // One sound of each coding is in the bank, so the two counts must add up to the entries.
  EXPECT_EQ(idx["format"], "idx");
  EXPECT_EQ(idx["entries"], 2);
  EXPECT_EQ(idx["adpcm"], 1);
  EXPECT_EQ(idx["pcm"], 1);
}

TEST_F(ArtFiles, ConvertToPngAndWav) {
  const std::string palette = " --palette " + quoted(dir / "unit.pal");
  // The .shp and .tem files appear twice, once with a palette and once without, so both ways must
  // work.
  const std::pair<const char*, std::string> conversions[] = {
      {"unit.shp", palette},    {"unit.shp", " --sheet"},      {"flag.pcx", ""},
      {"clear01.tem", palette}, {"clear01.tem", " --frame 0"}, {"tank.vxl", palette},
  };
  for (const auto& [file, options] : conversions) {
    const std::filesystem::path out = dir / (std::string(file) + ".png");
    // Two conversions of the same file share an output name; without the removal, the picture left
    // by the first could hide that the second wrote nothing.
    std::filesystem::remove(out);
    testing::ProcessResult run = runVeldrun("convert " + quoted(dir / file) + " -o " + quoted(out) + options);
    EXPECT_EQ(run.exitCode, 0) << file << options << ": " << run.output;
    EXPECT_EQ(run.output, "") << file;
    EXPECT_TRUE(isPng(out)) << file << options;
  }
  const std::filesystem::path wav = dir / "voice.wav";
  // The bank calls the sound "voice", so it must be found despite the other case and the added
  // extension. The shell joins the quoted path and the bare suffix into one argument.
  testing::ProcessResult run =
      runVeldrun("convert " + quoted(dir / "audio.bag") + ":VOICE.WAV -o " + quoted(wav));
  // The rest parses the written file, so the test stops here if there is none.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(wav, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  WavChunks chunks = WavChunks::parse(bytes);
  EXPECT_EQ(chunks.format.formatTag, 1);
  EXPECT_EQ(chunks.format.bitsPerSample, 16);
  // A 512-byte mono block has a 4-byte header that holds one sample, and 508 bytes of two samples
  // each: 1 + 1016 = 1017. Three blocks give 3051 samples, or 6102 bytes, so the padding after the
  // 3000th sample is kept.
  EXPECT_EQ(chunks.data.size(), 1017u * 3 * 2);  // three blocks of 16-bit samples

  // A sound the bank lacks and a bank given without a sound name must both fail.
  for (const std::string& bad : {std::string("audio.bag:none.wav"), std::string("audio.bag")}) {
    testing::ProcessResult failed =
        runVeldrun("convert " + quoted(dir / bad) + " -o " + quoted(dir / "x.wav"));
    EXPECT_EQ(failed.exitCode, 1) << bad;
  }
  // The file has only frames 0 and 1.
  EXPECT_EQ(
      runVeldrun("convert " + quoted(dir / "unit.shp") + " --frame 5 -o " + quoted(dir / "x.png")).exitCode,
      1);
}

TEST(DemoPreviews, DrawsTheArtAndMapsAsPictures) {
  testing::TempDir temp;
  // The test does not create the previews folder, so the command has to.
  testing::ProcessResult run = runVeldrun("demo-previews " + quoted(temp / "previews"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* picture :
       {"buildings_gallery.png", "vehicles_gallery.png", "tiles.png", "cameos.png", "title.png"}) {
    std::ifstream in(temp / "previews" / picture, std::ios::binary);
    // Zeroed so that a missing picture compares unequal to "PNG" and is reported by name.
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << picture;
  }
  // The files of the game formats it writes beside them read as what they are.
  EXPECT_EQ(inspectJson(temp / "previews" / "files" / "htnk.vxl")["format"], "vxl");
}

TEST(CorpusArtCommands, MixMembersInspectAndConvertWithoutWarnings) {
  VELDRUN_REQUIRE_CORPUS(corpus);
  testing::TempDir dir;
  // The members of interest, by the names their local mix databases give them.
  const std::pair<const char*, std::vector<const char*>> archives[] = {
      {"expandspawn02.mix", {"demomk2.vxl", "demomk2.hva"}},
      {"expandspawn09.mix", {"crate.tem", "wcrate.sno", "crate.lun", "wcrate.urb"}},
  };
  for (const auto& [archive, members] : archives) {
    // The commands take paths, so each member is copied out of its archive to a file of its own
    // name, whose extension the check for .hva below relies on.
    MixFile mix(VirtualFile::fromRealFile((corpus / archive).string()).stream());
    for (const char* member : members) {
      VirtualFile file = mix.openFile(member);
      writeFile(dir / member, file.getBytes());
      testing::ProcessResult inspect = runVeldrun("inspect --json " + quoted(dir / member));
      EXPECT_EQ(inspect.exitCode, 0) << member;
      nlohmann::json summary = nlohmann::json::parse(inspect.output, nullptr, false);
      EXPECT_FALSE(summary.is_discarded()) << member << ": " << inspect.output;  // nothing but the JSON
      // An .hva file holds section transforms and no picture, so it is inspected but not
      // converted.
      if (text::endsWithIgnoreCase(member, ".hva")) continue;
      const std::filesystem::path png = dir / (std::string(member) + ".png");
      // No palette is passed, and the output must still be empty, so doing without one may not
      // cause a message.
      testing::ProcessResult convert = runVeldrun("convert " + quoted(dir / member) + " -o " + quoted(png));
      EXPECT_EQ(convert.exitCode, 0) << member << ": " << convert.output;
      EXPECT_EQ(convert.output, "") << member;
      EXPECT_TRUE(isPng(png)) << member;
    }
  }
}

}  // namespace
}  // namespace veldrun
