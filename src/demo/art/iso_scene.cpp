/*
 * Collects planar polygons and ellipsoids in world coordinates and turns them into palette pixels
 * or a flat shadow. The shape builders reduce boxes, roofs, rings, vaults and beams to polygons
 * that name their material by index, so an index has to come from addMaterial of the same scene.
 * render follows the view ray (1, 1, 1) through each covered pixel, keeps the nearest sample in a
 * GBuffer and resolves materials afterwards, so shading runs once per pixel. renderShadow needs no
 * depth, since it writes one index everywhere. clampedTo and scaled return changed copies and
 * leave the scene itself alone.
 */
#include "demo/art/iso_scene.h"

#include <algorithm>
#include <limits>

#include "demo/art/art_random.h"
#include "demo/art/fixed_trig.h"
#include "demo/art/raster.h"

namespace veldrun::demo {
namespace {

// Ellipsoid intersection multiplies squared coordinates by squared radii and squares the result
// again, which can outgrow 64 bits.
__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

struct Vec3 {
  int64_t x = 0, y = 0, z = 0;
};

// The art's key light comes from the upper left of the screen (−x, +y, up):
// tops are brightest, left faces lit, right faces in shade.
constexpr Vec3 kArtLight{-60, 170, 200};
// Shadows fall along the scene's directional light, so sprite shadows agree
// with the shadows voxel models cast: the light sits at (−87, +195) over the
// ground and 204 up, per unit of height a point's shadow moves (87, −195) / 204.
constexpr int64_t kShadowDx = 87, kShadowDy = -195, kShadowDz = 204;
constexpr int kAmbient = 80;  // of 256

int64_t dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Newton's iteration from above: x falls until the next estimate stops shrinking, which leaves the
// root rounded down. For v = 10 the estimates run 10, 5, 3 and stop, because the next is 3 again.
uint64_t isqrt128(UInt128 v) {
  if (v == 0) return 0;
  UInt128 x = v, y = (x + 1) / 2;
  while (y < x) {
    x = y;
    y = (x + v / x) / 2;
  }
  return static_cast<uint64_t>(x);
}

// 0..256: how much light a surface with outward normal n receives.
int lightOf(const Vec3& n) {
  const int64_t d = dot(n, kArtLight);
  if (d <= 0) return kAmbient;
  // Both squared lengths go under one root, so n needs no normalising first; its length cancels
  // out apart from rounding.
  const uint64_t lengths =
      isqrt128(static_cast<UInt128>(dot(n, n)) * static_cast<uint64_t>(dot(kArtLight, kArtLight)));
  if (lengths == 0) return kAmbient;
  // Ambient plus 176 times the cosine to the light. An upward normal (0, 0, 1) has d = 200 and
  // lengths = 269, giving 80 + 130 = 210; +y gives 191, while +x has d = −60 and stays at 80.
  return kAmbient + static_cast<int>((256 - kAmbient) * d / static_cast<int64_t>(lengths));
}

// The world point on the ground plane under the centre of canvas pixel (px, py).
Vec3 groundUnderPixel(int px, int py, int originX, int originY) {
  // Inverts project at the pixel centre: x − y = 8b + 4 and x + y = 16a + 8, solved for x and y.
  // Adding t to all three coordinates keeps the same screen position, so every point seen in the
  // pixel is this one plus (t, t, t), and t is its height.
  const int64_t a = py - originY, b = px - originX;
  return {8 * a + 4 * b + 6, 8 * a - 4 * b + 2, 0};
}

// A world unit is an eighth of a pixel and counts double in x − y and z, but single in x + y,
// which the projection halves.
SubPoint project(const WorldPoint& p, int originX, int originY) {
  return {originX * kSubPixel + 2 * (p.x - p.y), originY * kSubPixel + (p.x + p.y) - 2 * p.z};
}

// Slides the point along the light until z is 0. With num = den = 1 a height of 204 moves it by
// (87, −195); num / den stretches or shortens that offset without changing its direction.
WorldPoint shadowOnGround(const WorldPoint& p, int32_t num, int32_t den) {
  return {static_cast<int32_t>(p.x + floorDiv64(int64_t{p.z} * kShadowDx * num, kShadowDz * den)),
          static_cast<int32_t>(p.y + floorDiv64(int64_t{p.z} * kShadowDy * num, kShadowDz * den)), 0};
}

// What one pixel sees. The lowest possible depth lets any first offer win, and a material of −1
// marks a pixel no surface reached. A seamAxis of −1 means the surface takes no panel seams.
struct Sample {
  int64_t depth = std::numeric_limits<int64_t>::min();
  int material = -1;
  int light = 0;
  int seamAxis = 2;  // dominant normal axis
  WorldPoint point;
};

// Depth-tested samples over the part of the canvas the scene covers.
class GBuffer {
 public:
  // Bounds are half-open canvas coordinates. Reversed bounds, as an empty scene produces, collapse
  // to zero size instead of a negative allocation.
  GBuffer(int left, int top, int right, int bottom)
      : left_(left),
        top_(top),
        width_(std::max(0, right - left)),
        height_(std::max(0, bottom - top)),
        samples_(static_cast<size_t>(width_) * height_) {}
  void offer(int x, int y, const Sample& s) {
    if (x < left_ || y < top_ || x >= left_ + width_ || y >= top_ + height_) return;
    Sample& cell = samples_[static_cast<size_t>(y - top_) * width_ + (x - left_)];
    // A larger depth is nearer the viewer. On a tie the later surface wins, so the order of adding
    // decides between coplanar faces of equal bias.
    if (s.depth >= cell.depth) cell = s;
  }
  const Sample& at(int x, int y) const {
    return samples_[static_cast<size_t>(y - top_) * width_ + (x - left_)];
  }
  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return left_ + width_; }
  int bottom() const { return top_ + height_; }

 private:
  int left_, top_, width_, height_;
  std::vector<Sample> samples_;
};

// Ties go to z first and then to x, so a face at 45 degrees still gets one definite seam axis.
int dominantAxis(const Vec3& n) {
  const int64_t ax = n.x < 0 ? -n.x : n.x, ay = n.y < 0 ? -n.y : n.y, az = n.z < 0 ? -n.z : n.z;
  if (az >= ax && az >= ay) return 2;
  return ax >= ay ? 0 : 1;
}

// The first corner lies on +x, so four sides give a square with its corners on the axes. Dividing
// after multiplying spreads the rounding when sides does not divide kAngleSteps evenly.
std::vector<WorldPoint> regularRing(WorldPoint centre, int32_t radius, int sides) {
  std::vector<WorldPoint> ring;
  for (int i = 0; i < sides; ++i) {
    int32_t x = radius, y = 0;
    rotateFixed(i * kAngleSteps / sides, x, y);
    ring.push_back({centre.x + x, centre.y + y, centre.z});
  }
  return ring;
}

WorldPoint lifted(WorldPoint p, int32_t dz) {
  return {p.x, p.y, p.z + dz};
}

}  // namespace

namespace {
// Flooring keeps every pixel eight units wide across zero: −1 falls in pixel −1, where plain
// division would put it in 0.
int32_t wholePixels(int32_t worldUnits) {
  return static_cast<int32_t>(floorDiv64(worldUnits, kWorldSub));
}
}  // namespace

int surfaceLight(int64_t nx, int64_t ny, int64_t nz) {
  return lightOf({nx, ny, nz});
}

PixelPos projectToPixel(const WorldPoint& p, int originX, int originY) {
  const SubPoint s = project(p, originX, originY);
  return {static_cast<int>(floorDiv64(s.x, kSubPixel)), static_cast<int>(floorDiv64(s.y, kSubPixel))};
}

Material plainMaterial(Ramp ramp, int bright, int dark) {
  Material m;
  m.ramp = ramp;
  m.brightLevel = bright;
  m.darkLevel = dark;
  return m;
}

// The index stays valid in copies made by clampedTo and scaled, since they carry the whole
// material list along.
int IsoScene::addMaterial(const Material& material) {
  materials_.push_back(material);
  return static_cast<int>(materials_.size() - 1);
}

// Shapes with fewer than three points are dropped silently. These polygons have no inside, so
// render lights whichever side faces the viewer.
void IsoScene::addPolygon(std::vector<WorldPoint> points, int material, bool castsShadow, int depthBias) {
  if (points.size() < 3) return;
  polygons_.push_back({std::move(points), material, castsShadow, depthBias});
}

// The winding of the points is free, because render turns the normal away from interior. The point
// therefore has to lie on the inner side of the face's plane.
void IsoScene::addSolidFace(std::vector<WorldPoint> points, int material, WorldPoint interior) {
  if (points.size() < 3) return;
  polygons_.push_back({std::move(points), material, true, 0, true, interior});
}

void IsoScene::addBox(WorldPoint l, WorldPoint h, int side, int top) {
  const WorldPoint c{(l.x + h.x) / 2, (l.y + h.y) / 2, (l.z + h.z) / 2};
  addSolidFace({{l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}}, top, c);
  addSolidFace({{h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}}, side, c);
  addSolidFace({{l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}}, side, c);
  // The hidden faces still matter for shadows.
  addSolidFace({{l.x, l.y, l.z}, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z}}, side, c);
  addSolidFace({{l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}}, side, c);
}

void IsoScene::addDecal(int axis, WorldPoint l, WorldPoint h, int material) {
  // Depth counts 48 per world unit along the view ray, so 24 lifts the decal by half a unit. That
  // beats the coplanar wall whatever the order of adding.
  constexpr int kBias = 24;
  if (axis == 0) {
    addPolygon({{l.x, l.y, l.z}, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z}}, material, false, kBias);
  } else if (axis == 1) {
    addPolygon({{l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}}, material, false, kBias);
  } else {
    addPolygon({{l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}}, material, false, kBias);
  }
}

// Only h.z of the two heights is used: it is the eave level, and the ridge rises from there. No
// underside is added.
void IsoScene::addGableRoof(WorldPoint l, WorldPoint h, int32_t ridge, bool alongX, int roof, int gable) {
  const WorldPoint centre{(l.x + h.x) / 2, (l.y + h.y) / 2, h.z};
  const int32_t top = h.z + ridge;
  if (alongX) {
    const int32_t my = (l.y + h.y) / 2;
    addSolidFace({{l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, my, top}, {l.x, my, top}}, roof, centre);
    addSolidFace({{l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, my, top}, {l.x, my, top}}, roof, centre);
    addSolidFace({{h.x, l.y, h.z}, {h.x, h.y, h.z}, {h.x, my, top}}, gable, centre);
    addSolidFace({{l.x, l.y, h.z}, {l.x, h.y, h.z}, {l.x, my, top}}, gable, centre);
  } else {
    const int32_t mx = (l.x + h.x) / 2;
    addSolidFace({{l.x, l.y, h.z}, {l.x, h.y, h.z}, {mx, h.y, top}, {mx, l.y, top}}, roof, centre);
    addSolidFace({{h.x, l.y, h.z}, {h.x, h.y, h.z}, {mx, h.y, top}, {mx, l.y, top}}, roof, centre);
    addSolidFace({{l.x, h.y, h.z}, {h.x, h.y, h.z}, {mx, h.y, top}}, gable, centre);
    addSolidFace({{l.x, l.y, h.z}, {h.x, l.y, h.z}, {mx, l.y, top}}, gable, centre);
  }
}

// The base stays open; only the sides and, for a positive r1, the top are added. With r1 = 0 the
// top ring shrinks to one point and the side quads become triangles.
void IsoScene::addFrustum(WorldPoint base, int32_t r0, int32_t r1, int32_t height, int sides, int side,
                          int top) {
  const WorldPoint centre = lifted(base, height / 2);
  const auto bottomRing = regularRing(base, r0, sides);
  const auto topRing = regularRing(lifted(base, height), r1, sides);
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    addSolidFace({bottomRing[i], bottomRing[j], topRing[j], topRing[i]}, side, centre);
  }
  if (r1 > 0) addSolidFace(topRing, top, centre);
}

void IsoScene::addCylinder(WorldPoint base, int32_t radius, int32_t height, int sides, int side, int top) {
  addFrustum(base, radius, radius, height, sides, side, top);
}

void IsoScene::addCone(WorldPoint base, int32_t radius, int32_t height, int sides, int material) {
  // A quarter of the height is the cone's centroid, which lies inside for a positive radius and
  // height.
  const WorldPoint centre = lifted(base, height / 4);
  const auto ring = regularRing(base, radius, sides);
  const WorldPoint apex = lifted(base, height);
  for (int i = 0; i < sides; ++i) addSolidFace({ring[i], ring[(i + 1) % sides], apex}, material, centre);
}

// Sits on h.z and leaves l.z unused. segments has to be at least 1, as it divides the arc.
void IsoScene::addVault(WorldPoint l, WorldPoint h, int32_t rise, bool alongX, int segments, int roof,
                        int end) {
  const WorldPoint centre{(l.x + h.x) / 2, (l.y + h.y) / 2, h.z};
  // Half of the 64-step circle from one eave to the other.
  const int32_t half = alongX ? (h.y - l.y) / 2 : (h.x - l.x) / 2;
  const int32_t middle = alongX ? (l.y + h.y) / 2 : (l.x + h.x) / 2;
  std::vector<std::pair<int32_t, int32_t>> arc;  // (across, up)
  for (int i = 0; i <= segments; ++i) {
    // Steps 0 to 32 cover half a turn. With four segments they are 0, 8, 16, 24 and 32: across
    // runs from middle + half to middle − half, and step 16 is the crown at h.z + rise.
    const int32_t step = 32 * i / segments;
    arc.push_back({middle + static_cast<int32_t>(int64_t{fixedCos(step)} * half / kTrigOne),
                   h.z + static_cast<int32_t>(int64_t{fixedSin(step)} * rise / kTrigOne)});
  }
  auto at = [&](int32_t along, std::pair<int32_t, int32_t> a) {
    return alongX ? WorldPoint{along, a.first, a.second} : WorldPoint{a.first, along, a.second};
  };
  const int32_t from = alongX ? l.x : l.y, to = alongX ? h.x : h.y;
  for (int i = 0; i < segments; ++i)
    addSolidFace({at(from, arc[i]), at(to, arc[i]), at(to, arc[i + 1]), at(from, arc[i + 1])}, roof, centre);
  for (int32_t along : {from, to}) {
    // The whole arc forms one cap polygon, closed by the straight line between the two eaves.
    std::vector<WorldPoint> cap;
    for (const auto& a : arc) cap.push_back(at(along, a));
    addSolidFace(std::move(cap), end, centre);
  }
}

void IsoScene::addBeam(WorldPoint a, WorldPoint b, int32_t halfWidth, int material) {
  const WorldPoint centre{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  const int64_t dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const auto length = static_cast<int64_t>(isqrt64(static_cast<uint64_t>(dx * dx + dy * dy + dz * dz)));
  // Coinciding ends give no direction, and length is a divisor below.
  if (length == 0) return;
  // u: horizontal and across the beam (x for vertical beams); v = axis × u.
  const auto flat = static_cast<int64_t>(isqrt64(static_cast<uint64_t>(dx * dx + dy * dy)));
  // A vertical beam has no horizontal direction to turn by 90 degrees, and flat would divide by
  // zero. For a beam along x with halfWidth 8, u is (0, 8, 0) and v is (0, 0, 8).
  Vec3 u = flat == 0 ? Vec3{halfWidth, 0, 0} : Vec3{-dy * halfWidth / flat, dx * halfWidth / flat, 0};
  Vec3 v{(dy * u.z - dz * u.y) / length, (dz * u.x - dx * u.z) / length, (dx * u.y - dy * u.x) / length};
  auto corner = [&](const WorldPoint& p, int su, int sv) {
    return WorldPoint{static_cast<int32_t>(p.x + su * u.x + sv * v.x),
                      static_cast<int32_t>(p.y + su * u.y + sv * v.y),
                      static_cast<int32_t>(p.z + su * u.z + sv * v.z)};
  };
  // The signs go round the square, so neighbouring entries share an edge and each pair spans one
  // long side.
  const int signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    addSolidFace({corner(a, signs[i][0], signs[i][1]), corner(b, signs[i][0], signs[i][1]),
                  corner(b, signs[j][0], signs[j][1]), corner(a, signs[j][0], signs[j][1])},
                 material, centre);
  }
  for (const WorldPoint& end : {a, b}) {
    addSolidFace({corner(end, 1, 1), corner(end, -1, 1), corner(end, -1, -1), corner(end, 1, -1)}, material,
                 centre);
  }
}

// Points above z are lowered onto it rather than cut, so faces wholly above it flatten into the
// plane. An ellipsoid that straddles z stays whole; it goes only when its lowest point is above z.
IsoScene IsoScene::clampedTo(int32_t z) const {
  IsoScene copy = *this;
  for (Polygon& poly : copy.polygons_) {
    for (WorldPoint& p : poly.points) p.z = std::min(p.z, z);
    poly.interior.z = std::min(poly.interior.z, z);
  }
  std::erase_if(copy.ellipsoids_, [&](const Ellipsoid& e) { return e.centre.z - e.radiusZ > z; });
  return copy;
}

// Material settings such as grain and panel keep their pixel sizes. den must not be zero.
IsoScene IsoScene::scaled(int32_t num, int32_t den) const {
  IsoScene copy = *this;
  auto scale = [&](int32_t v) { return static_cast<int32_t>(floorDiv64(int64_t{v} * num, den)); };
  for (Polygon& poly : copy.polygons_) {
    for (WorldPoint& p : poly.points) p = {scale(p.x), scale(p.y), scale(p.z)};
    poly.interior = {scale(poly.interior.x), scale(poly.interior.y), scale(poly.interior.z)};
  }
  for (Ellipsoid& e : copy.ellipsoids_) {
    e.centre = {scale(e.centre.x), scale(e.centre.y), scale(e.centre.z)};
    // Rounding may bring a small radius to 0, which would break the positive radii that
    // addEllipsoid ensures.
    e.radius = std::max(1, scale(e.radius));
    e.radiusZ = std::max(1, scale(e.radiusZ));
  }
  return copy;
}

int32_t IsoScene::top() const {
  // Starting from the ground means an empty or wholly sunken scene reports 0.
  int32_t z = 0;
  for (const Polygon& poly : polygons_) {
    for (const WorldPoint& p : poly.points) z = std::max(z, p.z);
  }
  for (const Ellipsoid& e : ellipsoids_) z = std::max(z, e.centre.z + e.radiusZ);
  return z;
}

void IsoScene::addEllipsoid(WorldPoint centre, int32_t radius, int32_t radiusZ, int material,
                            bool castsShadow) {
  if (radius <= 0 || radiusZ <= 0) return;
  ellipsoids_.push_back({centre, radius, radiusZ, material, castsShadow});
}

namespace {

// Where the ray p0 + t·d meets the ellipsoid, as the larger root t = num / den
// (den > 0); false when it misses.
bool intersectEllipsoid(const Vec3& p0, const Vec3& d, const WorldPoint& c, int64_t r, int64_t rz,
                        Int128& num, Int128& den) {
  // The ellipsoid equation is multiplied by r² · rz² to stay in integers, leaving a quadratic a·t²
  // + b·t + cc = 0. Along the view ray depth grows with t, so the larger root is the visible
  // surface.
  const Int128 rr = Int128{r} * r, zz = Int128{rz} * rz;
  const Int128 ax = p0.x - c.x, ay = p0.y - c.y, az = p0.z - c.z;
  const Int128 a = zz * (d.x * d.x + d.y * d.y) + rr * d.z * d.z;
  const Int128 b = 2 * (zz * (ax * d.x + ay * d.y) + rr * az * d.z);
  const Int128 cc = zz * (ax * ax + ay * ay) + rr * az * az - rr * zz;
  const Int128 disc = b * b - 4 * a * cc;
  if (disc < 0 || a == 0) return false;
  num = -b + static_cast<Int128>(isqrt128(static_cast<UInt128>(disc)));
  den = 2 * a;
  return true;
}

}  // namespace

namespace {

// The default clip keeps everything. Heights up to z − jag stay and those above z go; noise is
// needed only for the band between.
bool clippedAway(const SceneClip& clip, const WorldPoint& p) {
  if (clip.z == std::numeric_limits<int32_t>::max() || p.z <= clip.z - clip.jag) return false;
  if (p.z > clip.z) return true;
  // The noise depends on x and y alone, so each ground column has one cut height. With z = 160,
  // jag = 40 and a noise value of 51 the limit is 160 − 8 = 152.
  const int32_t limit =
      clip.jag == 0 ? clip.z
                    : clip.z - clip.jag * fractalNoise(clip.seed, p.x / kWorldSub, p.y / kWorldSub, 6) / 255;
  return p.z > limit;
}

}  // namespace

void IsoScene::render(IndexedImage& canvas, int originX, int originY, const SceneClip& clip) const {
  // Only the pixels the scene can reach get a sample.
  int left = canvas.width, top = canvas.height, right = 0, bottom = 0;
  auto cover = [&](int x0, int y0, int x1, int y1) {
    left = std::min(left, std::max(0, x0));
    top = std::min(top, std::max(0, y0));
    right = std::max(right, std::min(canvas.width, x1));
    bottom = std::max(bottom, std::min(canvas.height, y1));
  };
  for (const Polygon& poly : polygons_) {
    for (const WorldPoint& p : poly.points) {
      const PixelPos q = projectToPixel(p, originX, originY);
      cover(q.x - 1, q.y - 1, q.x + 2, q.y + 2);
    }
  }
  for (const Ellipsoid& e : ellipsoids_) {
    const PixelPos q = projectToPixel(e.centre, originX, originY);
    // A circle of radius r spans about 1.42 r to either side on screen, so 3 / 2 covers it, with a
    // few pixels of margin.
    const int reach = (e.radius * 3 / 2 + e.radiusZ) / kWorldSub + 3;
    cover(q.x - reach, q.y - reach, q.x + reach + 1, q.y + reach + 1);
  }
  GBuffer buffer(left, top, right, bottom);
  for (const Polygon& poly : polygons_) {
    // Newell's sum over all edges, which works for concave outlines and for collinear leading
    // points. A polygon without area yields a zero normal and is skipped at the s == 0 test.
    Vec3 n;
    for (size_t i = 0; i < poly.points.size(); ++i) {
      const WorldPoint& a = poly.points[i];
      const WorldPoint& b = poly.points[(i + 1) % poly.points.size()];
      n.x += int64_t{a.y - b.y} * (a.z + b.z);
      n.y += int64_t{a.z - b.z} * (a.x + b.x);
      n.z += int64_t{a.x - b.x} * (a.y + b.y);
    }
    const WorldPoint& v0 = poly.points[0];
    if (poly.solid) {
      // Point the normal out of the solid.
      const Vec3 out{v0.x - poly.interior.x, v0.y - poly.interior.y, v0.z - poly.interior.z};
      if (dot(n, out) < 0) n = {-n.x, -n.y, -n.z};
    }
    // s is the normal's component along the view ray: positive faces the viewer. Flipping n makes
    // s a positive divisor, so inner has to be recorded before that.
    int64_t s = n.x + n.y + n.z;
    // A solid's face turned away from the viewer is only seen inside a clipped solid.
    const bool inner = poly.solid && s < 0;
    if (s < 0) {
      n = {-n.x, -n.y, -n.z};
      s = -s;
    }
    if (s == 0) continue;  // seen edge-on
    // The plane is n · p = k. Putting in p0 + (t, t, t) gives t = (k − n · p0) / s, so a flat roof
    // at z = 80 yields t = 80 at every pixel.
    const int64_t k = n.x * v0.x + n.y * v0.y + n.z * v0.z;
    std::vector<SubPoint> screen;
    for (const WorldPoint& p : poly.points) screen.push_back(project(p, originX, originY));
    const int light = lightOf(n);
    const int axis = dominantAxis(n);
    fillPolygon(screen, canvas.width, canvas.height, [&](int x, int y) {
      const Vec3 p0 = groundUnderPixel(x, y, originX, originY);
      const int64_t rest = k - dot(n, p0);
      Sample sample;
      // Depth is 16 · (x + y + z), taken from the exact fraction rather than the rounded t, so
      // coplanar faces get identical values before bias.
      sample.depth = floorDiv64(((p0.x + p0.y) * s + 3 * rest) * 16, s) + poly.depthBias;
      const int64_t t = floorDiv64(rest, s);
      sample.point = {static_cast<int32_t>(p0.x + t), static_cast<int32_t>(p0.y + t),
                      static_cast<int32_t>(t)};
      // A cut point is never offered, which lets the surface behind it take the pixel.
      if (clippedAway(clip, sample.point)) return;
      sample.material = poly.material;
      sample.light = inner ? 0 : light;
      sample.seamAxis = axis;
      buffer.offer(x, y, sample);
    });
  }
  for (const Ellipsoid& e : ellipsoids_) {
    const SubPoint c = project(e.centre, originX, originY);
    const int cx = c.x / kSubPixel, cy = c.y / kSubPixel;
    const int reachX = e.radius * 3 / (2 * kWorldSub) + 2, reachY = (e.radius + e.radiusZ) / kWorldSub + 2;
    for (int y = std::max(0, cy - reachY); y <= std::min(canvas.height - 1, cy + reachY); ++y) {
      for (int x = std::max(0, cx - reachX); x <= std::min(canvas.width - 1, cx + reachX); ++x) {
        const Vec3 p0 = groundUnderPixel(x, y, originX, originY);
        Int128 num, den;
        if (!intersectEllipsoid(p0, {1, 1, 1}, e.centre, e.radius, e.radiusZ, num, den)) continue;
        // Integer division rounds towards zero, so negative roots are floored by hand: −5 / 4
        // becomes −((5 + 3) / 4) = −2.
        const int64_t t = static_cast<int64_t>(num >= 0 ? num / den : -((-num + den - 1) / den));
        Sample sample;
        sample.depth = static_cast<int64_t>(((Int128{p0.x + p0.y} * den + 3 * num) * 16) / den);
        sample.point = {static_cast<int32_t>(p0.x + t), static_cast<int32_t>(p0.y + t),
                        static_cast<int32_t>(t)};
        if (clippedAway(clip, sample.point)) continue;
        // The gradient of the ellipsoid equation: x and y weigh rz², z weighs r². The common
        // divisor only shrinks the numbers.
        const Vec3 n{int64_t{sample.point.x - e.centre.x} * e.radiusZ * e.radiusZ / 64,
                     int64_t{sample.point.y - e.centre.y} * e.radiusZ * e.radiusZ / 64,
                     int64_t{sample.point.z - e.centre.z} * e.radius * e.radius / 64};
        sample.material = e.material;
        sample.light = lightOf(n);
        sample.seamAxis = -1;
        buffer.offer(x, y, sample);
      }
    }
  }
  for (int y = buffer.top(); y < buffer.bottom(); ++y) {
    for (int x = buffer.left(); x < buffer.right(); ++x) {
      const Sample& s = buffer.at(x, y);
      // Pixels without a surface keep what the canvas already held.
      if (s.material < 0) continue;
      const Material& m = materials_[static_cast<size_t>(s.material)];
      // A shader replaces the ramp, grain, seams and dithering altogether.
      if (m.shader) {
        canvas.set(x, y,
                   m.shader({wholePixels(s.point.x), wholePixels(s.point.y), wholePixels(s.point.z), s.light,
                             x, y}));
        continue;
      }
      // Levels are counted in sixteenths and grow darker upwards. With bright 2, dark 13 and light
      // 210 this is 208 − 144 = 64, or level 4.
      int level16 = m.emissive ? m.brightLevel * 16
                               : m.darkLevel * 16 + (m.brightLevel - m.darkLevel) * 16 * s.light / 256;
      const int32_t wx = s.point.x / kWorldSub, wy = s.point.y / kWorldSub, wz = s.point.z / kWorldSub;
      if (m.grain > 0) {
        // Halving the coordinates gives grains two pixels wide. The noise runs from −32 to 31, so
        // a grain of 8 shifts the level by −8 to +7 sixteenths.
        const int noise = static_cast<int>(hashCoords(m.seed, wx >> 1, wy >> 1, wz >> 1) & 63) - 32;
        level16 += noise * m.grain / 32;
      }
      if (m.panel > 0 && s.seamAxis >= 0) {
        const int32_t coords[3] = {wx, wy, wz};
        for (int axis = 0; axis < 3; ++axis) {
          // Seams follow the two axes that run along the face, as its own axis hardly changes
          // there. Each darkens by 1.25 levels, and a crossing gets both.
          if (axis != s.seamAxis && coords[axis] % m.panel == 0) level16 += 20;
        }
      }
      // The shift and mask also split negative levels correctly: −5 becomes −1 and 11 sixteenths.
      const int whole = level16 >> 4;
      canvas.set(x, y, m.ramp.shade(ditherLevel(whole, level16 & 15, x, y)));
    }
  }
}

void IsoScene::renderShadow(IndexedImage& canvas, int originX, int originY) const {
  auto mark = [&](int x, int y) { canvas.set(x, y, palette_index::kShadow); };
  for (const Polygon& poly : polygons_) {
    if (!poly.castsShadow) continue;
    std::vector<SubPoint> screen;
    // Projecting the corners is enough, because a parallel projection maps straight edges to
    // straight edges.
    for (const WorldPoint& p : poly.points)
      screen.push_back(project(shadowOnGround(p, shadowNum_, shadowDen_), originX, originY));
    fillPolygon(screen, canvas.width, canvas.height, mark);
  }
  for (const Ellipsoid& e : ellipsoids_) {
    if (!e.castsShadow) continue;
    const WorldPoint ground = shadowOnGround(e.centre, shadowNum_, shadowDen_);
    const SubPoint c = project(ground, originX, originY);
    const int cx = c.x / kSubPixel, cy = c.y / kSubPixel;
    const int reach = (e.radius + e.radiusZ) * 2 / kWorldSub + 2;
    for (int y = std::max(0, cy - reach); y <= std::min(canvas.height - 1, cy + reach); ++y) {
      for (int x = std::max(0, cx - reach); x <= std::min(canvas.width - 1, cx + reach); ++x) {
        Int128 num, den;
        const Vec3 p0 = groundUnderPixel(x, y, originX, originY);
        // The ray climbs from the ground towards the light, the reverse of shadowOnGround with the
        // same num / den. A positive larger root means the ellipsoid blocks it above the ground.
        if (intersectEllipsoid(p0, {-kShadowDx * shadowNum_, -kShadowDy * shadowNum_, kShadowDz * shadowDen_},
                               e.centre, e.radius, e.radiusZ, num, den) &&
            num > 0) {
          mark(x, y);
        }
      }
    }
  }
}

}  // namespace veldrun::demo
