// Thousands of random mutations of a valid map and a valid CSF table, and
// random format patterns: the decoders either read them or reject them with
// their own error, never crash, and never ask for more memory than the
// format's caps allow.
#include <gtest/gtest.h>

#include <random>

#include "allocation_probe.h"
#include "common/error.h"
#include "common/log.h"
#include "engine/data/base64.h"
#include "engine/data/binary_string.h"
#include "engine/data/formats/csf/csf_file.h"
#include "engine/data/formats/csf/csf_writer.h"
#include "engine/data/formats/map/map_file.h"
#include "engine/data/formats/map/map_grid_layout.h"
#include "engine/data/formats/map/map_writer.h"
#include "engine/data/map_list/map_manifest.h"
#include "engine/data/strings/printf_format.h"

namespace veldrun {
namespace {

// The biggest buffer a capped map may need: the tile records of a 512 × 512
// map (a few megabytes); anything far above means a size went unchecked.
constexpr size_t kAllocationCap = 16u << 20;

std::string validMapText() {
  IniFile ini;
  ini.getOrCreateSection("Basic").set("Name", "Fuzz");
  IniSection& map = ini.getOrCreateSection("Map");
  map.set("Size", "0,0,12,10");
  map.set("LocalSize", "1,1,10,8");
  map.set("Theater", "URBAN");
  std::vector<MapTile> tiles;
  // One record per cell of the 12 × 10 diamond: (2 · 12 − 1) · 10 places.
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 23; ++column) {
      MapTile tile = map_grid::placeTile(column, row, 12);
      tile.z = column % 4;
      tile.tileNum = row * column;
      tiles.push_back(tile);
    }
  }
  writeTilePack(ini, tiles);
  writeOverlayPacks(ini, std::vector<MapOverlay>{{5, 1, 10, 8}, {0, 2, 12, 9}, {30, 3, 9, 9}});
  MapPreview preview{8, 4, std::vector<uint8_t>(8 * 4 * 3)};
  for (size_t i = 0; i < preview.rgb.size(); ++i) preview.rgb[i] = static_cast<uint8_t>(i * 7);
  writePreviewPack(ini, preview);
  IniFile scripting(
      "[Waypoints]\n0=10010\n1=12012\n"
      "[Structures]\n0=Neutral,CAPOWR,256,10,11,64,T1,1,0,1,0,0,None,None,None,0,0\n"
      "[Units]\n0=Neutral,HTNK,256,5,6,64,Guard,None,0,-1,0,-1,0,0\n"
      "[Infantry]\n0=Neutral,E1,100,7,8,2,Guard,64,None,0,-1,0,0,0,0\n"
      "[Terrain]\n10010=TREE01\n"
      "[Tags]\nT1=0,Tag,TR1\n"
      "[Triggers]\nTR1=Neutral,TR2,One,0,1,1,1,0\nTR2=Neutral,<none>,Two,0,1,1,1,0\n"
      "[Events]\nTR1=2,13,0,10,2,2,x,y\n"
      "[Actions]\nTR1=2,11,0,0,0,0,0,0,A,106,0,0,0,0,0,0,3\n"
      "[CellTags]\n10010=T1\n"
      "[VariableNames]\n0=V,1\n");
  ini.mergeWith(scripting);
  return ini.toString();
}

// Drops the thousands of expected warnings without keeping them.
class SilentLog {
 public:
  SilentLog() : previous_(Logger::instance().setSink([](const LogRecord&) {})) {}
  ~SilentLog() { Logger::instance().setSink(std::move(previous_)); }

 private:
  LogSink previous_;
};

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  // Flips, inserts, deletes or overwrites a few bytes, or cuts the text.
  void mutateBytes(std::string& bytes) {
    size_t edits = 1 + below(4);
    for (size_t e = 0; e < edits && !bytes.empty(); ++e) {
      size_t at = below(bytes.size());
      switch (below(5)) {
        case 0:
          bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
          break;
        case 1:
          bytes.insert(at, 1, static_cast<char>(below(256)));
          break;
        case 2:
          bytes.erase(at, 1 + below(8));
          break;
        case 3:
          bytes[at] = "0123456789,=-[]\n;ABCZaz/+"[below(25)];
          break;
        default:
          bytes.resize(at);
          break;
      }
    }
  }

 private:
  std::mt19937 random_;
};

// Corrupts the bytes inside one packed section while keeping its Base64 valid,
// so the block codecs themselves see hostile data.
std::string mutatePack(const std::string& mapText, Mutator& mutator) {
  IniFile ini(mapText);
  static constexpr const char* kPacks[] = {"IsoMapPack5", "OverlayPack", "OverlayDataPack", "PreviewPack"};
  IniSection* pack = ini.getSection(kPacks[mutator.below(4)]);
  std::string bytes = base64::decode(pack->getConcatenatedValues()).value_or("");
  mutator.mutateBytes(bytes);
  *pack = IniSection(pack->name());
  pack->set("1", base64::encode(bytes));
  return ini.toString();
}

// Puts extreme numbers into the sizes the decoders allocate by.
std::string mutateSizes(const std::string& mapText, Mutator& mutator) {
  static constexpr const char* kValues[] = {"0",     "-1",         "511",         "512", "513",
                                            "65535", "2147483647", "99999999999", "x"};
  IniFile ini(mapText);
  std::string value = kValues[mutator.below(9)];
  std::string size = "0,0," + value + "," + kValues[mutator.below(9)];
  (mutator.below(2) ? ini.getOrCreateSection("Map") : ini.getOrCreateSection("Preview")).set("Size", size);
  return ini.toString();
}

TEST(HostileInput, MutatedMapsNeverCrashOrAllocateUnbounded) {
  const std::string valid = validMapText();
  ASSERT_NO_THROW(MapFile{valid});
  Mutator mutator(20261218);
  SilentLog quiet;
  size_t accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string text = valid;
    switch (round % 6) {
      case 0:
      case 1:
      case 2:
        mutator.mutateBytes(text);
        break;
      case 3:
      case 4:
        text = mutatePack(valid, mutator);
        break;
      default:
        text = mutateSizes(valid, mutator);
        break;
    }
    testing::AllocationProbe probe;
    try {
      // The map list reads only [Basic] and [Waypoints] of the same file.
      MapManifest::fromMapFile(VirtualFile::fromBytes(text, "fuzz.map"), {});
    } catch (const Error&) {
    }
    try {
      MapFile map(text);
      map.decodePreviewImage();
      // Writing back is checked on the small maps; a giant one only costs time.
      if (map.fullSize.width * map.fullSize.height <= 400) MapFile again(writeMapFile(map));
      ++accepted;
    } catch (const Error&) {
      // A clear rejection is fine.
    }
    ASSERT_LT(probe.largestAllocation(), kAllocationCap) << "round " << round;
  }
  EXPECT_GT(accepted, 0u);
}

TEST(HostileInput, MutatedCsfTablesNeverCrashOrAllocateUnbounded) {
  std::vector<CsfLabel> labels;
  for (int i = 0; i < 20; ++i) {
    labels.push_back({"LABEL:" + std::to_string(i), {{"Text number " + std::to_string(i), std::nullopt}}});
  }
  labels.push_back({"WITH:EXTRA", {{"value", std::string("extra data")}}});
  const std::string valid = bytesToBinaryString(writeCsf(labels));
  Mutator mutator(7);
  SilentLog quiet;
  for (int round = 0; round < 5000; ++round) {
    std::string bytes = valid;
    mutator.mutateBytes(bytes);
    testing::AllocationProbe probe;
    CsfFile csf(VirtualFile::fromBytes(bytes, "fuzz.csf"));
    EXPECT_LE(csf.data.size(), labels.size() + 1);
    ASSERT_LT(probe.largestAllocation(), bytes.size() * 4 + 4096) << "round " << round;
  }
}

TEST(HostileInput, RandomFormatPatternsStayBounded) {
  static constexpr std::string_view kAlphabet = "%%%0123456789$.-+ #()namesdiufeEgGxXobcqlh";
  Mutator mutator(99);
  FormatArguments arguments{{FormatValue("text"), FormatValue(-12.5), FormatValue(7)}, {}};
  arguments.named.insert("name", FormatValue("Tanya"));
  for (int round = 0; round < 20000; ++round) {
    std::string pattern;
    for (size_t i = 0, n = 1 + mutator.below(12); i < n; ++i)
      pattern += kAlphabet[mutator.below(kAlphabet.size())];
    std::optional<std::string> out = formatPrintf(pattern, arguments);
    // Widths and precisions are capped, so no placeholder can grow the text much.
    if (out) {
      ASSERT_LE(out->size(), pattern.size() * (kMaxFormatWidth + 64)) << pattern;
    }
  }
}

}  // namespace
}  // namespace veldrun
