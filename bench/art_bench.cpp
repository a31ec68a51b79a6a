// Art and sound decoding: SHP frames (pixels/s), voxel meshing (voxels/s),
// and IMA ADPCM decoding against copying the same number of PCM bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/shp/shp_writer.h"
#include "engine/data/formats/vxl/voxel_mesh.h"

namespace {

using namespace veldrun;

// 64 frames of 120 × 100, a sprite-like mix of transparent runs and pixels.
std::vector<uint8_t> sampleShp(ShpCompression compression) {
  ShpFile shp("bench.shp");
  for (int f = 0; f < 64; ++f) {
    ShpImage image{0, 0, 120, 100, std::vector<uint8_t>(120 * 100)};
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 120; ++x) {
        const int dx = x - 60, dy = y - 50;
        // Pixels inside a circle of radius 45 around (60, 50) get a value from 1 to 200, never 0,
        // so the disc holds no transparent pixel. It spans x 16 to 104 and y 6 to 94, and each row
        // it crosses has a transparent run on both sides.
        if (dx * dx + dy * dy < 45 * 45)
          image.imageData[y * 120 + x] = static_cast<uint8_t>(1 + (x * 7 + y * 3 + f) % 200);
      }
    }
    shp.addImage(std::move(image));
  }
  return writeShpFile(shp, compression);
}

void DecodeShp(benchmark::State& state, ShpCompression compression) {
  const VirtualFile file = VirtualFile::fromBytes(sampleShp(compression), "bench.shp");
  // The file is encoded once above, so only the parsing is timed; DoNotOptimize keeps the
  // otherwise unused result from being discarded.
  for (auto _ : state) benchmark::DoNotOptimize(ShpFile::fromVirtualFile(file));
  // Each iteration counts 768,000 pixels, transparent ones included, so the rates of the two
  // compressions can be compared directly.
  state.SetItemsProcessed(state.iterations() * 64 * 120 * 100);
}

void ShpDecodeRunLength(benchmark::State& state) {
  DecodeShp(state, ShpCompression::RunLength);
}
void ShpDecodeRaw(benchmark::State& state) {
  DecodeShp(state, ShpCompression::Raw);
}

// A hull-like 60 × 40 × 24 section: a rounded block with a noisy surface.
VxlSection sampleSection() {
  VxlSection section;
  section.name = "body";
  section.sizeX = 60, section.sizeY = 40, section.sizeZ = 24;
  section.minBounds = {-30, -20, 0};
  section.maxBounds = {30, 20, 24};
  for (uint8_t y = 0; y < 40; ++y) {
    for (uint8_t x = 0; x < 60; ++x) {
      VxlSpan span{x, y, {}};
      const int dx = x - 30, dy = y - 20;
      // The column is 24 voxels high at the centre and falls with the squared distance: at the
      // corner (0, 0) it is 24 - (900 + 400) / 80 = 8. So z stays below sizeZ.
      const int height = 24 - (dx * dx + dy * dy) / 80;
      for (int z = 0; z < height; ++z) {
        // The fourth value is shared by 8 × 8 blocks of columns and runs from 16 to 27 here; the
        // last one changes from voxel to voxel and stays within 0 to 243.
        span.voxels.push_back({x, y, static_cast<uint8_t>(z), static_cast<uint8_t>(16 + (x / 8 + y / 8) % 16),
                               static_cast<uint8_t>((x * 13 + y * 7 + z) % 244)});
      }
      if (!span.voxels.empty()) section.spans.push_back(std::move(span));
    }
  }
  return section;
}

void VxlMeshing(benchmark::State& state) {
  const VxlSection section = sampleSection();
  for (auto _ : state) benchmark::DoNotOptimize(meshVoxelSection(section));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(section.voxelCount()));
}

// Same section and same voxel count as VxlMeshing, so the two rates differ only by the quality
// setting.
void VxlMeshingLowQuality(benchmark::State& state) {
  const VxlSection section = sampleSection();
  for (auto _ : state) benchmark::DoNotOptimize(meshVoxelSection(section, ModelQuality::Low));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(section.voxelCount()));
}

constexpr size_t kSeconds = 10;
constexpr size_t kFrames = 22050 * kSeconds;

std::vector<uint8_t> sampleAdpcm() {
  std::vector<int16_t> samples(kFrames * 2);
  // Multiplying by a large odd constant scatters neighbouring samples, and the modulo keeps them
  // within -8000 to 7999, inside int16_t. For i = 1 the shift gives 10125, and the sample is 2125.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>((i * 2654435761u >> 18) % 16000 - 8000);
  // The 2 and 1024 must match the arguments of the decodeImaAdpcm calls below.
  return encodeImaAdpcm(samples, 2, 1024);
}

void AdpcmDecode(benchmark::State& state) {
  const std::vector<uint8_t> coded = sampleAdpcm();
  // One untimed decode gives the real output size, two bytes per sample, so the rate counts PCM
  // bytes produced and not coded bytes read.
  size_t pcmBytes = decodeImaAdpcm(coded, 2, 1024).size() * 2;
  for (auto _ : state) benchmark::DoNotOptimize(decodeImaAdpcm(coded, 2, 1024));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pcmBytes));
}

// Copying the PCM bytes the decoder produces: what playing an uncompressed sound costs.
void AdpcmDecode_Baseline(benchmark::State& state) {
  const std::vector<uint8_t> coded = sampleAdpcm();
  const std::vector<int16_t> pcm = decodeImaAdpcm(coded, 2, 1024);
  for (auto _ : state) {
    // A fresh vector per iteration keeps the comparison fair, because the decoder also returns a
    // new one each time.
    std::vector<int16_t> copy(pcm.size());
    std::memcpy(copy.data(), pcm.data(), pcm.size() * 2);
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pcm.size() * 2));
}

}  // namespace

BENCHMARK(ShpDecodeRunLength);
BENCHMARK(ShpDecodeRaw);
BENCHMARK(VxlMeshing);
BENCHMARK(VxlMeshingLowQuality);
BENCHMARK(AdpcmDecode);
BENCHMARK(AdpcmDecode_Baseline);
