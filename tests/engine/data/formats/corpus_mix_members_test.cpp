// The art members of the corpus MIX archives read without a single warning,
// and convert to pictures.
#include <gtest/gtest.h>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/hva/hva_file.h"
#include "engine/data/formats/shp/image_utils.h"
#include "engine/data/formats/vxl/voxel_mesh.h"
#include "engine/data/formats/vxl/voxel_preview.h"
#include "engine/data/mix/local_mix_database.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

// Opens two corpus MIX archives, names their entries and sends each one to the decoder that fits
// the end of its name. artMembers does the naming and returns each name with its open file; the
// test then goes by the extension alone, so a wrong name means a wrong decoder or a skipped entry.
// A fresh log capture per member ties a warning to the member that caused it. The counts at the
// end keep the test from passing when a format never turned up.
struct Member {
  std::string name;
  VirtualFile file;
};

// Named members from the local mix database; the rest under their hash, with
// the extension their content shows.
std::vector<Member> artMembers(const MixFile& mix) {
  std::vector<Member> members;
  // An archive without a local database gives an empty list here, so its entries are all named
  // from their content.
  std::vector<std::string> names = readLocalMixDatabase(mix).value_or(std::vector<std::string>{});
  for (const MixEntry& entry : mix.entries()) {
    std::string name;
    for (const std::string& candidate : names) {
      // There is no break, so when two listed names hash alike the later one wins. With no match
      // the name stays empty.
      if (MixFile::hashFilename(candidate) == entry.hash) name = candidate;
    }
    VirtualFile file = mix.openFileByHash(entry.hash, name);
    if (name.empty()) {
      const std::span<const uint8_t> bytes = file.getBytes();
      // The view takes 15 bytes, the length of the text it is compared with, so the size check has
      // to come first.
      const bool looksVxl = bytes.size() > 16 && std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                                  15) == "Voxel Animation";
      name = fmt::format("{:08x}{}", entry.hash, looksVxl ? ".vxl" : ".bin");
      // Opened again so that the file carries the made-up name: hash 0x1a2b with voxel content
      // becomes 00001a2b.vxl.
      file = mix.openFileByHash(entry.hash, name);
    }
    // Theater art (crate.tem, wcrate.sno…) is SHP under the theater's extension.
    const std::span<const uint8_t> bytes = file.getBytes();
    // Unnamed .bin entries are tested too, so a sprite without a name ends in .bin.shp. A name
    // that already ends in .shp gets the ending twice, which still matches.
    const bool theaterShp = !text::endsWithIgnoreCase(name, ".vxl") &&
                            !text::endsWithIgnoreCase(name, ".hva") && name != kLocalMixDatabaseName &&
                            bytes.size() > 8 && bytes[0] == 0 && bytes[1] == 0;
    if (theaterShp) name += ".shp";
    members.push_back({name, std::move(file)});
  }
  return members;
}

TEST(CorpusMixMembers, VoxelAndSpriteMembersReadWithoutWarnings) {
  VELDRUN_REQUIRE_CORPUS(corpus);
  size_t vxl = 0, hva = 0, shp = 0;
  for (const char* archive : {"expandspawn02.mix", "expandspawn09.mix"}) {
    MixFile mix(VirtualFile::fromRealFile((corpus / archive).string()).stream());
    for (Member& member : artMembers(mix)) {
      LogCapture capture;
      if (text::endsWithIgnoreCase(member.name, ".vxl")) {
        VxlFile model = VxlFile::fromVirtualFile(member.file);
        EXPECT_FALSE(model.sections.empty()) << member.name;
        EXPECT_GT(model.voxelCount, 0u) << member.name;
        for (const VxlSection& section : model.sections)
          EXPECT_GT(meshVoxelSection(section).triangleCount(), 0u);
        Bitmap preview = renderVoxelPreview(model, nullptr, greyscalePalette());
        EXPECT_GT(preview.width(), 0);
        ++vxl;
      } else if (text::endsWithIgnoreCase(member.name, ".hva")) {
        HvaFile anim = HvaFile::fromVirtualFile(member.file);
        EXPECT_GT(anim.frameCount(), 0) << member.name;
        ++hva;
      } else if (text::endsWithIgnoreCase(member.name, ".shp")) {
        ShpFile sprite = ShpFile::fromVirtualFile(member.file);
        EXPECT_GT(sprite.numImages(), 0) << member.name;
        // EXPECT_GT does not stop the test, so this check keeps a sprite without images away from
        // the conversion.
        if (sprite.numImages() > 0) {
          EXPECT_GT(convertShpToBitmap(sprite).width(), 0);
        }
        ++shp;
      } else {
        // Skips the log checks below as well as the counts.
        continue;
      }
      EXPECT_EQ(capture.count(LogLevel::Warn), 0u) << archive << " " << member.name;
      for (const std::string& line : capture.lines()) ADD_FAILURE() << member.name << ": " << line;
    }
  }
  // The counts run over both archives together; neither has to hold all three formats.
  EXPECT_GE(vxl, 1u);
  EXPECT_GE(hva, 1u);
  EXPECT_GE(shp, 1u);
  std::cout << "corpus members read: " << vxl << " VXL, " << hva << " HVA, " << shp << " SHP\n";
}

}  // namespace
}  // namespace veldrun
