/*
 * Builds small voxel models in memory, writes them out, reads them back and follows the result
 * through meshing, the mesh cache encoding and the geometry pool; HVA animation files are written
 * and reread in the same way. Damaged input is made by patching a correctly written file at fixed
 * byte offsets, so those tests depend on the exact layout the writers produce. The pool tests run
 * in a set order: one pool fills a store, and a second pool on the same store then shows what can
 * be loaded without meshing.
 */
#include "engine/data/formats/vxl/vxl_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "common/log.h"
#include "engine/data/formats/hva/hva_file.h"
#include "engine/data/formats/vxl/directory_mesh_cache_store.h"
#include "engine/data/formats/vxl/mesh_cache_format.h"
#include "engine/data/formats/vxl/voxel_mesh.h"
#include "engine/data/formats/vxl/vxl_geometry_pool.h"
#include "engine/data/formats/vxl/vxl_writer.h"

namespace veldrun {
namespace {

// Voxels are grouped into one span per (x, y) column, in the order the columns first appear, so
// getAllVoxels on the fixture follows the input order as long as a column's voxels are listed
// together. The bounds make each cell 1 × 2 × 1 units: sizes 3, 2, 6 give bounds from (-1, -2, 0)
// to (2, 2, 6), an extent of 3 × 4 × 6. Tests that need other proportions overwrite the bounds
// afterwards.
VxlSection sectionOf(std::string name, int sx, int sy, int sz, std::vector<Voxel> voxels) {
  VxlSection section;
  section.name = std::move(name);
  section.sizeX = sx, section.sizeY = sy, section.sizeZ = sz;
  section.minBounds = {-1, -2, 0};
  section.maxBounds = {static_cast<float>(sx) - 1, static_cast<float>(2 * sy) - 2, static_cast<float>(sz)};
  for (const Voxel& v : voxels) {
    auto it = std::find_if(section.spans.begin(), section.spans.end(),
                           [&](const VxlSpan& s) { return s.x == v.x && s.y == v.y; });
    // Inserting may move the spans to new memory, so the search result must be replaced by the
    // iterator insert returns before the next line uses it.
    if (it == section.spans.end()) it = section.spans.insert(section.spans.end(), VxlSpan{v.x, v.y, {}});
    it->voxels.push_back(v);
  }
  return section;
}

// Five voxels in two sections, with values chosen to expose mix-ups: every voxel has its own
// colour and normal index. Column (0, 0) of the body is filled at z 0, 1 and 4, so the gap at 2
// and 3 has to survive a round trip, and four of the body's six columns are empty.
VxlFile sampleModel() {
  VxlFile vxl;
  vxl.filename = "tank.vxl";
  VxlSection body =
      sectionOf("body", 3, 2, 6, {{0, 0, 0, 10, 1}, {0, 0, 1, 11, 2}, {0, 0, 4, 12, 3}, {2, 1, 5, 13, 4}});
  body.hvaMultiplier = 0.5f;
  body.transfMatrix.at(0, 3) = 7;
  VxlSection turret = sectionOf("turret", 1, 1, 1, {{0, 0, 0, 200, 244}});
  // The table of mode 2 has 36 vectors, yet this voxel carries normal index 244. The file must
  // keep the raw index, since limiting it to the table is left to the lookup.
  turret.normalsMode = 2;
  vxl.sections = {body, turret};
  return vxl;
}

// Goes through a VirtualFile so that the model gets a file name, which the warning about duplicate
// sections quotes.
VxlFile reread(const std::vector<uint8_t>& bytes) {
  return VxlFile::fromVirtualFile(VirtualFile::fromBytes(bytes, "tank.vxl"));
}

TEST(Vxl, WriterAndReaderAgreeOnEveryField) {
  const VxlFile model = sampleModel();
  // Captures the log from here on, so the check for zero warnings covers both the write and the
  // read.
  LogCapture capture;
  VxlFile back = reread(writeVxlFile(model));
  EXPECT_EQ(capture.count(LogLevel::Warn), 0u);
  ASSERT_EQ(back.sections.size(), 2u);
  EXPECT_EQ(back.voxelCount, 5u);
  for (size_t i = 0; i < 2; ++i) {
    const VxlSection& a = model.sections[i];
    const VxlSection& b = back.sections[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.normalsMode, a.normalsMode);
    EXPECT_EQ(b.minBounds, a.minBounds);
    EXPECT_EQ(b.maxBounds, a.maxBounds);
    EXPECT_EQ(b.sizeX, a.sizeX);
    EXPECT_EQ(b.sizeZ, a.sizeZ);
    EXPECT_EQ(b.hvaMultiplier, a.hvaMultiplier);
    EXPECT_EQ(b.transfMatrix, a.transfMatrix);
    EXPECT_EQ(b.getAllVoxels(), a.getAllVoxels());
  }
  // The lookup ignores case and surrounding blanks. Comparing addresses proves that it returns the
  // section held by the file and not an equal copy.
  EXPECT_EQ(back.findSection(" TURRET "), &back.sections[1]);
}

// A bad header is answered with a model without sections, not with an exception. Each case changes
// one thing in a correctly written file, so the refusal can be traced to that field.
TEST(Vxl, InconsistentOrOversizedHeadersGiveAnEmptyModel) {
  const std::vector<uint8_t> good = writeVxlFile(sampleModel());
  // Returns a patched copy with the value stored low byte first; `good` stays untouched for the
  // next case.
  auto withU32 = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
    return bytes;
  };
  // The section count is stored twice, at offsets 20 and 24, and the size of the body follows at
  // 28. The sample has two sections, so writing 3 at offset 20 alone makes the two counts
  // disagree.
  const std::vector<uint8_t> cases[] = {
      std::vector<uint8_t>(good.begin(), good.begin() + 31),  // shorter than a header
      withU32(20, 3),                                         // headers and tailers differ
      withU32(20, 0),
      withU32(20, 0x10000000),
      withU32(24, 0x10000000),  // more sections than the file holds
      withU32(28, 0xFFFFFF00),  // a body larger than the file
  };
  for (const auto& bytes : cases) EXPECT_TRUE(reread(bytes).sections.empty());
}

// A file whose sections and columns all point at one span table: a few
// hundred bytes that would expand to a full grid per section.
std::vector<uint8_t> sharedSpanModel(uint32_t sections) {
  VxlFile one;
  VxlSection column = sectionOf("s", 1, 1, 255, {});
  for (int z = 0; z < 255; ++z) column.spans.push_back({0, 0, {}});
  column.spans.resize(1);
  // One column filled from bottom to top: 255 voxels, the tallest this grid allows.
  for (int z = 0; z < 255; ++z) column.spans[0].voxels.push_back({0, 0, static_cast<uint8_t>(z), 1, 1});
  one.sections = {column};
  const std::vector<uint8_t> written = writeVxlFile(one);
  // Body of the one-section file: its two span tables (8 bytes) and the column's data.
  const size_t bodyStart = 802 + 28;
  // What follows the 802-byte header and the single 28-byte section header is the body, and the
  // last 92 bytes are the tailer. The body opens with one 4-byte start and one 4-byte end offset,
  // which the next statement skips to get at the bare column data.
  const uint32_t bodySize = static_cast<uint32_t>(written.size() - bodyStart - 92);
  const std::vector<uint8_t> columnData(written.begin() + bodyStart + 8,
                                        written.begin() + bodyStart + bodySize);
  DataStream out;
  out.writeUint8Array(std::span(written).first(20));
  out.writeUint32(sections).writeUint32(sections);
  const uint32_t columns = 255 * 255;
  // The new body holds two tables of 65,025 four-byte offsets, 520,200 bytes in all, plus the data
  // of a single column. This size has to match what is written below, as the tailers are found
  // behind the body.
  out.writeUint32(columns * 8 + static_cast<uint32_t>(columnData.size()));
  out.writeUint8Array(std::span(written).subspan(32, 802 - 32));
  for (uint32_t i = 0; i < sections; ++i) out.writeUint8Array(std::span(written).subspan(802, 28));
  // Every column starts at offset 0 and ends at the last data byte. The end offset is inclusive,
  // hence the size minus one.
  for (uint32_t i = 0; i < columns; ++i) out.writeInt32(0);
  for (uint32_t i = 0; i < columns; ++i) out.writeInt32(static_cast<int32_t>(columnData.size()) - 1);
  out.writeUint8Array(columnData);
  // Bytes 88 and 89 are the grid's x and y sizes. The tailer is repeated without further changes,
  // so the offsets in it lead each section to the same tables.
  std::vector<uint8_t> tailer(written.end() - 92, written.end());
  tailer[88] = 255, tailer[89] = 255;  // a 255 × 255 grid whose every column is the one above
  for (uint32_t i = 0; i < sections; ++i) out.writeUint8Array(tailer);
  return out.toBytes();
}

// The budget counts voxels after expansion, not bytes in the file: 255³ = 16,581,375 are accepted,
// twice that, 33,162,750, are not. Going over it empties the whole model, including the first
// section, which would have fitted alone.
TEST(Vxl, SpanTablesSharedBeyondTheVoxelBudgetAreRefused) {
  // One section of shared columns fills its grid and stays within the budget.
  const VxlFile single = reread(sharedSpanModel(1));
  ASSERT_EQ(single.sections.size(), 1u);
  EXPECT_EQ(single.voxelCount, size_t{255} * 255 * 255);
  // A second such section passes the budget: a file of half a megabyte
  // would hold 33 million voxels, and with more sections billions.
  LogCapture capture;
  const VxlFile many = reread(sharedSpanModel(2));
  EXPECT_TRUE(many.sections.empty());
  EXPECT_EQ(many.voxelCount, 0u);
  EXPECT_TRUE(capture.contains("more voxels than a model can hold"));
}

// Both sections stay reachable by index, while a lookup by name gives the first one.
TEST(Vxl, DuplicateSectionNamesAreKeptWithAWarning) {
  VxlFile model = sampleModel();
  model.sections[1].name = "body";
  LogCapture capture;
  VxlFile back = reread(writeVxlFile(model));
  EXPECT_EQ(back.sections.size(), 2u);
  EXPECT_TRUE(capture.contains("Duplicate section name \"body\" found in VXL \"tank.vxl\"."));
  EXPECT_EQ(back.findSection("body"), &back.sections[0]);
}

TEST(Vxl, ScaleAndHvaScaling) {
  VxlSection section = sectionOf("s", 4, 2, 0, {});
  section.minBounds = {0, 0, 0};
  section.maxBounds = {8, 1, 3};
  section.hvaMultiplier = 2;
  // Scale is extent divided by grid size, per axis: 8 / 4 = 2 and 1 / 2 = 0.5. The third axis has
  // no cells, so dividing its extent of 3 is avoided.
  EXPECT_EQ(section.scale(), (Vec3{2, 0.5f, 1}));  // sizeZ 0 scales by 1
  Matrix4 m = Matrix4::identity();
  m.at(0, 3) = 1, m.at(1, 3) = 1, m.at(2, 3) = 1, m.at(0, 0) = 3;
  // Only the translation column changes, by multiplier times scale: x is 1 · 2 · 2 = 4, y is 1 · 2
  // · 0.5 = 1 and z is 1 · 2 · 1 = 2. The rotation part, such as the 3 at (0, 0), must come
  // through as it was.
  Matrix4 scaled = section.scaleHvaMatrix(m);
  EXPECT_EQ(scaled.at(0, 3), 4);
  EXPECT_EQ(scaled.at(1, 3), 1);
  EXPECT_EQ(scaled.at(2, 3), 2);
  EXPECT_EQ(scaled.at(0, 0), 3);
}

TEST(VxlNormals, TablesAndClamping) {
  struct Case {
    int mode;
    size_t entries;
    NormalVector first;
  };
  const Case cases[] = {{1, 16, {0.54946297f, -0.000183f, -0.835518f}},
                        {2, 36, {0.67121398f, 0.19849201f, -0.714194f}},
                        {3, 64, {0.45651099f, -0.073968001f, -0.88663799f}},
                        {4, 245, {0.52657801f, -0.35962099f, -0.77031702f}}};
  for (const Case& c : cases) {
    auto table = normalsTable(c.mode);
    EXPECT_EQ(table.size(), c.entries);
    EXPECT_EQ(table[0].x, c.first.x);
    EXPECT_EQ(table[0].z, c.first.z);
    // A mistyped table entry would most likely show up as a vector that is not of unit length, so
    // each one is checked to within 0.001.
    for (const NormalVector& n : table) EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-3);
  }
  auto ra2 = normalsTable(4);
  // Table 4 ends at index 244, so 250 takes that last vector instead of reading past the end.
  EXPECT_EQ(lookupNormal(ra2, 250).x, ra2[244].x);
  EXPECT_EQ(ra2[244].x, -0.328188f);
  EXPECT_EQ(normalsTable(2)[1].y, 0.58439398f);
  LogCapture capture;
  // An unknown mode falls back to the 16 vectors of table 1 and says so in the log.
  EXPECT_EQ(normalsTable(7).size(), 16u);
  EXPECT_TRUE(capture.contains("Invalid normalsMode 7, defaulting to normals1."));
}

// Corners are kept in index order, because that order decides which side is the front.
struct Triangle {
  std::array<float, 3> a, b, c;
};

// Positions are packed three floats to a vertex, so index i starts at element 3i. The loop takes
// indices in threes and relies on their number being a multiple of three.
std::vector<Triangle> trianglesOf(const VoxelMesh& mesh) {
  std::vector<Triangle> out;
  auto at = [&](uint32_t i) {
    return std::array<float, 3>{mesh.positions[i * 3], mesh.positions[i * 3 + 1], mesh.positions[i * 3 + 2]};
  };
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    out.push_back({at(mesh.indices[t]), at(mesh.indices[t + 1]), at(mesh.indices[t + 2])});
  }
  return out;
}

// Every triangle's front (counter-clockwise) must face away from `centre`.
void expectOutward(const VoxelMesh& mesh, std::array<float, 3> centre) {
  for (const Triangle& t : trianglesOf(mesh)) {
    float e1[3], e2[3], mid[3];
    for (int k = 0; k < 3; ++k) {
      e1[k] = t.b[k] - t.a[k], e2[k] = t.c[k] - t.a[k];
      // The vector from the given centre to the middle of the triangle. It serves as the outward
      // direction only for convex shapes with the centre inside, which holds for the boxes tested
      // here.
      mid[k] = (t.a[k] + t.b[k] + t.c[k]) / 3 - centre[k];
    }
    // The cross product of the two edges points out of the counter-clockwise side. For a = (0, 0,
    // 1), b = (1, 0, 1), c = (0, 1, 1) it is (0, 0, 1); seen from (0.5, 0.5, 0.5) the middle lies
    // 0.5 higher, so the product is 0.5 and the test passes.
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                        e1[0] * e2[1] - e1[1] * e2[0]};
    EXPECT_GT(n[0] * mid[0] + n[1] * mid[1] + n[2] * mid[2], 0);
  }
}

// Six faces of two triangles make 12. Normals belong to the voxel and not to the face, so the
// three faces meeting at a corner share one vertex and 8 are enough.
TEST(VoxelMesher, OneVoxelGivesTwelveOutwardTriangles) {
  VxlSection section = sectionOf("one", 1, 1, 1, {{0, 0, 0, 17, 3}});
  section.minBounds = {0, 0, 0};
  section.maxBounds = {1, 1, 1};
  VoxelMesh mesh = meshVoxelSection(section);
  EXPECT_EQ(mesh.triangleCount(), 12u);
  EXPECT_EQ(mesh.vertexCount(), 8u);
  expectOutward(mesh, {0.5f, 0.5f, 0.5f});
  // The mesh stores the palette index, not a colour: index 17 becomes 17 / 255 in the first
  // channel, and the second stays 0.
  EXPECT_FLOAT_EQ(mesh.colors[0], 17.0f / 255);
  EXPECT_EQ(mesh.colors[1], 0);
  const NormalVector n = normalsTable(4)[3];
  EXPECT_EQ(mesh.normals[0], n.x);
  EXPECT_EQ(mesh.normals[2], n.z);
  EXPECT_EQ(mesh.boundsMin, (Vec3{0, 0, 0}));
  EXPECT_EQ(mesh.boundsMax, (Vec3{1, 1, 1}));
}

// Unmerged, the outside of this block would be 6 · 4 cells of two triangles, 48 in total. Equal
// colour and normal let each side become one quad, which gives 12 triangles on 8 corners.
TEST(VoxelMesher, SolidBlockMergesIntoSixQuads) {
  std::vector<Voxel> voxels;
  for (uint8_t z = 0; z < 2; ++z)
    for (uint8_t y = 0; y < 2; ++y)
      for (uint8_t x = 0; x < 2; ++x) voxels.push_back({x, y, z, 5, 9});
  VxlSection section = sectionOf("block", 2, 2, 2, voxels);
  section.minBounds = {-1, -1, -1};
  section.maxBounds = {1, 1, 1};
  VoxelMesh mesh = meshVoxelSection(section);
  EXPECT_EQ(mesh.triangleCount(), 12u);
  EXPECT_EQ(mesh.vertexCount(), 8u);
  expectOutward(mesh, {0, 0, 0});
  EXPECT_EQ(mesh.boundsMin, (Vec3{-1, -1, -1}));
  // A different colour on one voxel stops the merge on the faces it touches.
  section.spans[0].voxels[0].colorIndex = 6;
  EXPECT_GT(meshVoxelSection(section).triangleCount(), 12u);
}

TEST(VoxelMesher, NormalIndexBeyondTheTableClamps) {
  VxlSection section = sectionOf("n", 1, 1, 1, {{0, 0, 0, 1, 250}});
  VoxelMesh mesh = meshVoxelSection(section);
  EXPECT_EQ(mesh.normals[0], normalsTable(4)[244].x);
  EXPECT_EQ(mesh.normals[1], normalsTable(4)[244].y);
  // Indices 243 and 250 name the same table vector: the corners the two voxels share are one vertex each.
  VxlSection pair = sectionOf("p", 2, 1, 1, {{0, 0, 0, 1, 243}, {1, 0, 0, 1, 250}});
  // The pair has 4 + 4 + 4 distinct corner positions. Comparing raw indices would split the middle
  // four and give 16 vertices, while a full merge into one box would leave 8.
  EXPECT_EQ(meshVoxelSection(pair).vertexCount(), 12u);
}

TEST(VoxelMesher, LowQualitySmoothsNormalsAndIgnoresNormalIndices) {
  VxlSection section = sectionOf("l", 2, 1, 1, {{0, 0, 0, 4, 1}, {1, 0, 0, 4, 200}});
  section.minBounds = {0, 0, 0};
  section.maxBounds = {2, 1, 1};
  // At low quality colour alone decides what may merge, so voxels with normal indices 1 and 200
  // become a single 2 × 1 × 1 box.
  VoxelMesh mesh = meshVoxelSection(section, ModelQuality::Low);
  EXPECT_EQ(mesh.triangleCount(), 12u);  // normal indices differ, colours do not
  for (size_t v = 0; v < mesh.vertexCount(); ++v) {
    const float* n = &mesh.normals[v * 3];
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5);
    // Corner normals point away from the centre.
    const float* p = &mesh.positions[v * 3];
    // The box runs from 0 to 2, 0 to 1 and 0 to 1, so (1, 0.5, 0.5) is its centre.
    EXPECT_GT(n[0] * (p[0] - 1) + n[1] * (p[1] - 0.5f) + n[2] * (p[2] - 0.5f), 0);
  }
}

TEST(MeshCache, RoundTripAndCorruptData) {
  VoxelMesh mesh = meshVoxelSection(sampleModel().sections[0]);
  std::vector<uint8_t> bytes = encodeMeshCache(mesh);
  VoxelMesh back = decodeMeshCache(bytes);
  EXPECT_EQ(back.positions, mesh.positions);
  EXPECT_EQ(back.normals, mesh.normals);
  EXPECT_EQ(back.colors, mesh.colors);
  EXPECT_EQ(back.indices, mesh.indices);
  EXPECT_EQ(back.boundsMax, mesh.boundsMax);
  EXPECT_EQ(bytes[0], 3);
  // Building the string from a bare pointer reads up to the first zero byte, so this also requires
  // the name to be zero-terminated.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[1])), "position");

  std::vector<uint8_t> badType = bytes;
  // Hits the type byte of the first array, as the quoted 7 in the message below confirms.
  badType[1 + 20 + 2 + 4] = 7;
  try {
    decodeMeshCache(badType);
    ADD_FAILURE();
  } catch (const MeshCacheError& e) {
    EXPECT_STREQ(e.what(), "Unsupported array type \"7\"");
  }
  EXPECT_THROW(decodeMeshCache(std::span(bytes).first(bytes.size() - 1)), MeshCacheError);
  std::vector<uint8_t> badIndex = bytes;
  // The length is still right here, so the decoder can notice the damage only by checking the
  // values it read.
  badIndex[badIndex.size() - 1] = 0xFF;
  EXPECT_THROW(decodeMeshCache(badIndex), MeshCacheError);
}

// The three parts are written as lower-case hex after the .vxl extension is dropped, whatever its
// case: "HTNK" becomes 48 54 4e 4b. Hex also keeps separators and dots out of the file name, as
// with "../x", which turns into 2e2e2f78.
TEST(MeshCache, FileNamesHexEncodeContent) {
  EXPECT_EQ(meshCacheFileName("", "HTNK.vxl", "body"), "geocache_#48544e4b_626f6479");
  EXPECT_EQ(meshCacheFileName("../x", "a.VXL", "s/\\"), "geocache_2e2e2f78#61_732f5c");
}

// A store in memory that the tests can inspect and fill directly. The map is ordered, so list()
// returns names sorted, which the exact comparisons in the clearing test rely on.
class MemoryStore : public MeshCacheStore {
 public:
  std::optional<std::vector<uint8_t>> read(const std::string& name) override {
    ++reads;
    auto it = files.find(name);
    // A missing file is reported as no value, which differs from a file that exists but is empty.
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  void write(const std::string& name, std::span<const uint8_t> bytes) override {
    // The span is only a view of the caller's bytes, so they have to be copied to be kept.
    files[name] = std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  std::vector<std::string> list() override {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
  }
  void remove(const std::string& name) override { files.erase(name); }

  std::map<std::string, std::vector<uint8_t>> files;
  int reads = 0;
};

TEST(VxlGeometryPool, PreloadMeshesOnWorkersStoresAndLoadsBack) {
  MemoryStore store;
  VxlFile model = reread(writeVxlFile(sampleModel()));
  WorkerPool workers(2);
  {
    // This pool lives only inside the block. Once it is gone, the fresh pool below can get its
    // meshes from the store alone.
    VxlGeometryPool pool(&store);
    EXPECT_FALSE(pool.loadFromStorage(model, model.filename));
    const VxlFile* models[] = {&model};
    LogCapture capture;
    pool.preload(models, workers);
    EXPECT_EQ(capture.count(LogLevel::Warn), 0u);  // a missing cache file is silent
    // One cache file for each of the two sections.
    EXPECT_EQ(store.files.size(), 2u);
    EXPECT_EQ(pool.get(model, 0)->indices, meshVoxelSection(model.sections[0]).indices);
  }
  VxlGeometryPool fresh(&store);
  EXPECT_TRUE(fresh.loadFromStorage(model, model.filename));
  EXPECT_EQ(fresh.get(model, 1)->positions, meshVoxelSection(model.sections[1]).positions);
}

// The storage folder's interface, as the "cache" directory offers it.
class FakeCacheFolder {
 public:
  // Holds a pointer to the test's map, so copies of the folder all work on the same files. The map
  // must outlive every copy.
  explicit FakeCacheFolder(std::map<std::string, std::vector<uint8_t>>& files) : files_(&files) {}
  bool containsFile(std::string_view name) const { return files_->contains(std::string(name)); }
  VirtualFile openFile(std::string_view name) const {
    // at() throws for an unknown name, so containsFile has to be asked first.
    return VirtualFile::fromBytes(files_->at(std::string(name)), std::string(name));
  }
  void writeFile(const VirtualFile& file) {
    (*files_)[file.filename()] = {file.getBytes().begin(), file.getBytes().end()};
  }
  std::vector<std::string> getEntries() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : *files_) names.push_back(name);
    return names;
  }
  void deleteFile(std::string_view name) { files_->erase(std::string(name)); }

 private:
  std::map<std::string, std::vector<uint8_t>>* files_;
};

TEST(VxlGeometryPool, StoresMeshesInTheCacheFolder) {
  std::map<std::string, std::vector<uint8_t>> files;
  DirectoryMeshCacheStore<FakeCacheFolder> store{FakeCacheFolder(files)};
  VxlFile model = sampleModel();
  VxlGeometryPool pool(&store, "mymod");
  WorkerPool workers(1);
  const VxlFile* models[] = {&model};
  pool.preload(models, workers);
  ASSERT_EQ(files.size(), 2u);
  // "mymod" in hex is 6d 79 6d 6f 64, and the mod part stands before the "#".
  EXPECT_TRUE(files.begin()->first.starts_with("geocache_6d796d6f64#"));
  VxlGeometryPool again(&store, "mymod");
  EXPECT_TRUE(again.loadFromStorage(model, model.filename));
  again.clearStorage();
  EXPECT_TRUE(files.empty());
}

TEST(VxlGeometryPool, CorruptCacheFallsBackToMeshing) {
  MemoryStore store;
  VxlFile model = sampleModel();
  VxlGeometryPool pool(&store);
  // Section 0 gets three meaningless bytes and section 1 a proper file. One unreadable section is
  // enough for loadFromStorage to report failure.
  store.files[pool.cacheFileName(model, model.filename, 0)] = {1, 2, 3};
  store.files[pool.cacheFileName(model, model.filename, 1)] =
      encodeMeshCache(meshVoxelSection(model.sections[1]));
  LogCapture capture;
  EXPECT_FALSE(pool.loadFromStorage(model, model.filename));
  EXPECT_TRUE(
      capture.contains("Failed to load buffer geometry from cache file \"geocache_#74616e6b_626f6479\""));
  WorkerPool workers(1);
  const VxlFile* models[] = {&model};
  pool.preload(models, workers);
  // Preloading has meshed the section again and replaced the damaged file, so it now decodes.
  EXPECT_EQ(decodeMeshCache(store.files[pool.cacheFileName(model, model.filename, 0)]).indices,
            meshVoxelSection(model.sections[0]).indices);
}

// If both sections named "body" shared a file, the second mesh would overwrite the first and one
// section would load the wrong shape.
TEST(VxlGeometryPool, RepeatedSectionNamesGetTheirOwnCacheFiles) {
  VxlFile model = sampleModel();
  model.sections[1].name = "body";
  VxlGeometryPool pool;
  EXPECT_NE(pool.cacheFileName(model, "tank.vxl", 0), pool.cacheFileName(model, "tank.vxl", 1));
}

TEST(VxlGeometryPool, ClearOtherModStorageKeepsOwnAndForeignFiles) {
  MemoryStore store;
  const std::string own = meshCacheFileName("mymod", "a.vxl", "s");
  const std::string other = meshCacheFileName("other", "a.vxl", "s");
  const std::string base = meshCacheFileName("", "a.vxl", "s");
  // Own mod, another mod, no mod at all, and a file without the cache prefix. Clearing other mods
  // also removes the files of no mod, but leaves names it does not recognise.
  for (const std::string& name : {own, other, base, std::string("unrelated.bin")}) store.files[name] = {0};
  VxlGeometryPool pool(&store, "mymod");
  pool.clearOtherModStorage();
  EXPECT_EQ(store.list(), (std::vector<std::string>{own, "unrelated.bin"}));
  pool.clearStorage();
  EXPECT_EQ(store.list(), (std::vector<std::string>{"unrelated.bin"}));
}

TEST(Hva, RoundTripAndFrameLookup) {
  HvaFile hva;
  hva.filename = "tank.hva";
  for (const char* name : {"body", "turret"}) {
    HvaSection section{name, {}};
    for (int f = 0; f < 3; ++f) {
      Matrix4 m = Matrix4::identity();
      // The frame number in the translation tells frames apart, and the sign at (2, 1) tells the
      // sections apart. As that cell is off the diagonal, a transposed matrix would be noticed
      // too.
      m.at(0, 3) = static_cast<float>(f);
      m.at(2, 1) = name[0] == 'b' ? 0.5f : -0.5f;
      section.matrices.push_back(m);
    }
    hva.sections.push_back(section);
  }
  HvaFile back = HvaFile::fromVirtualFile(VirtualFile::fromBytes(writeHvaFile(hva), "tank.hva"));
  ASSERT_EQ(back.sections.size(), 2u);
  EXPECT_EQ(back.frameCount(), 3);
  EXPECT_EQ(back.sections[1].name, "turret");
  EXPECT_EQ(back.sections[1].getMatrix(2), hva.sections[1].matrices[2]);
  // Frame 4 of 3 is frame 1, since 4 mod 3 = 1. A section without frames has nothing to wrap
  // around and gives the identity instead.
  EXPECT_EQ(back.sections[0].getMatrix(4), hva.sections[0].matrices[1]);  // frames wrap
  EXPECT_EQ(HvaSection{}.getMatrix(0), Matrix4::identity());
  EXPECT_EQ(HvaFile::fromStream(DataStream(writeHvaFile(hva))).filename, "unknown.hva");
}

TEST(Hva, CountsThatDoNotFitTheFileAreAnError) {
  HvaFile hva;
  hva.sections.push_back({"a", {Matrix4::identity()}});
  std::vector<uint8_t> bytes = writeHvaFile(hva);
  // Offset 16 holds the frame count and 20 the section count. The correct file takes 24 + 16 + 48
  // = 88 bytes; two frames would need 136 and two sections 152, so neither fits, and a negative or
  // huge count must fail as well.
  for (auto [at, value] :
       {std::pair{16, 2}, std::pair{20, 2}, std::pair{16, -1}, std::pair{20, 0x7FFFFFFF}}) {
    std::vector<uint8_t> bad = bytes;
    for (int k = 0; k < 4; ++k) bad[at + k] = static_cast<uint8_t>(value >> (8 * k));
    EXPECT_THROW(HvaFile::fromVirtualFile(VirtualFile::fromBytes(bad, "bad.hva")), HvaError)
        << at << " " << value;
  }
  EXPECT_THROW(HvaFile::fromVirtualFile(VirtualFile::fromBytes(std::vector<uint8_t>(10), "s.hva")), HvaError);
  // 2^30 sections of 357913941 frames: 16 + 48 · frames is 2^34, and the
  // product wraps to exactly 0 in 64 bits, so a 24-byte file seemed to fit.
  std::vector<uint8_t> wrapping(24);
  for (auto [at, value] : {std::pair{16, 357913941u}, std::pair{20, 1u << 30}}) {
    for (int k = 0; k < 4; ++k) wrapping[at + k] = static_cast<uint8_t>(value >> (8 * k));
  }
  EXPECT_THROW(HvaFile::fromVirtualFile(VirtualFile::fromBytes(wrapping, "wrap.hva")), HvaError);
}

}  // namespace
}  // namespace veldrun
