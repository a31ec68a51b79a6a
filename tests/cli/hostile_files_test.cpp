// `veldrun inspect` and `convert` on hostile files, each run under a memory
// budget of 1 GiB: every one ends with a result or a clear refusal, never a
// crash, and nothing asks for more memory than the budget. A plain build is
// held to 1 GiB of address space; a sanitizer build reserves terabytes of
// address space for its shadow memory, so there the same budget caps the
// resident memory and every single allocation instead.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "engine/data/data_stream.h"
#include "engine/data/formats/palette/color.h"
#include "engine/data/formats/pcx/pcx_writer.h"
#include "engine/data/formats/tmp/tmp_file.h"
#include "engine/data/mix/mix_writer.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

constexpr int kBudgetMiB = 1024;

void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The shell line that runs veldrun with `arguments` inside the budget.
std::string withinBudget(const std::string& arguments) {
  static const bool addressSpaceWorks =
      testing::runCommand(
          fmt::format("ulimit -v {} && '{}' --version", kBudgetMiB * 1024, VELDRUN_EXECUTABLE))
          .exitCode == 0;
  if (addressSpaceWorks) {
    return fmt::format("(ulimit -v {} && '{}' {})", kBudgetMiB * 1024, VELDRUN_EXECUTABLE, arguments);
  }
  return fmt::format(
      "ASAN_OPTIONS=\"$ASAN_OPTIONS:hard_rss_limit_mb={0}:max_allocation_size_mb={0}\" '{1}' {2}", kBudgetMiB,
      VELDRUN_EXECUTABLE, arguments);
}

std::vector<Color> greyPalette() {
  std::vector<Color> colors;
  for (int i = 0; i < 256; ++i) colors.push_back({i, i, i});
  return colors;
}

// A PCX whose pixel data is `data` (the header and palette of a 1 × 1 image,
// or of `width` × `height` when given).
std::vector<uint8_t> pcxWithData(const std::vector<uint8_t>& data, uint16_t width = 1, uint16_t height = 1) {
  std::vector<uint8_t> file = writeIndexedPcx(1, 1, std::vector<uint8_t>{5}, greyPalette());
  std::vector<uint8_t> out(file.begin(), file.begin() + 128);
  out[8] = static_cast<uint8_t>(width - 1), out[9] = static_cast<uint8_t>((width - 1) >> 8);
  out[10] = static_cast<uint8_t>(height - 1), out[11] = static_cast<uint8_t>((height - 1) >> 8);
  out[66] = static_cast<uint8_t>(width), out[67] = static_cast<uint8_t>(width >> 8);
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), file.end() - 769, file.end());
  return out;
}

TEST(HostileFiles, InspectAndConvertStayWithinTheMemoryBudget) {
  testing::TempDir temp;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;

  std::vector<uint8_t> emptyRuns(400'000, 0xC0);
  emptyRuns.push_back(5);
  files.emplace_back("empty-runs.pcx", pcxWithData(emptyRuns));
  files.emplace_back("huge-claim.pcx", pcxWithData({0xC1, 1}, 16384, 4096));

  DataStream hva;
  hva.writeString("fuzz", "ASCII", 16).writeInt32(357913941).writeInt32(1 << 30);  // a product that wraps
  files.emplace_back("wrapping.hva", hva.toBytes());

  DataStream vxl;
  vxl.writeString("Voxel Animation", "ASCII", 16)
      .writeUint32(1)
      .writeUint32(0x00FFFFFF)
      .writeUint32(0x00FFFFFF);
  vxl.writeUint32(0xFFFFFF00);
  files.emplace_back("many-sections.vxl", vxl.toBytes());

  TmpFile tmp;
  tmp.width = 1, tmp.height = 1;
  TmpImage cell;
  cell.tileData.assign(900, 1);
  cell.hasExtraData = true;
  cell.extraWidth = INT32_MIN;
  tmp.images = {cell};
  files.emplace_back("smallest-width.tem", writeTmpFile(tmp));

  MixWriter writer;
  writer.add("rules.ini", "[General]\n").add("big.shp", std::string(64, 's'));
  std::vector<uint8_t> mix = writer.write();
  for (size_t entry = 0; entry < 2; ++entry) mix[4 + 6 + 12 * entry + 8 + 3] = 0x7F;  // both past the end
  files.emplace_back("damaged.mix", mix);

  for (const auto& [name, bytes] : files) {
    const std::filesystem::path path = temp / name;
    writeFile(path, bytes);
    const std::string quoted = "'" + path.string() + "'";
    std::vector<std::string> runs = {"inspect --json " + quoted};
    if (name.ends_with(".mix")) {
      runs.push_back("mix list " + quoted);
      runs.push_back("mix extract " + quoted + " -o '" + (temp / "out").string() + "'");
    } else if (!name.ends_with(".hva")) {
      runs.push_back("convert " + quoted + " -o '" + (temp / (name + ".png")).string() + "'");
    }
    for (const std::string& arguments : runs) {
      const testing::ProcessResult run = testing::runCommand(withinBudget(arguments));
      EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << arguments << " exited " << run.exitCode << ":\n"
                                                          << run.output.substr(0, 2000);
      for (const char* sign : {"Sanitizer", "bad_alloc"}) {
        EXPECT_EQ(run.output.find(sign), std::string::npos) << arguments << ":\n"
                                                            << run.output.substr(0, 2000);
      }
    }
  }
}

}  // namespace
}  // namespace veldrun
