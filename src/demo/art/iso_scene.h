// A tiny depth-buffered renderer for isometric art: planar polygons and
// ellipsoids in world pixels (x runs down-right on screen, y down-left, z up;
// a cell edge is 30 pixels, a height level 15), projected as the game
// projects its world (screen = (x − y, (x + y) / 2 − z)), shaded per face
// with palette ramps, and cast as flat shadows along the scene light.
// Everything is integer arithmetic.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "demo/art/indexed_image.h"
#include "demo/art/palette_layout.h"

namespace veldrun::demo {

inline constexpr int32_t kWorldSub = 8;  // world coordinates are stored in eighths of a pixel
inline constexpr int32_t kCellPixels = 30;
inline constexpr int32_t kLevelPixels = 15;

struct WorldPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
};

// A point given in whole world pixels.
constexpr WorldPoint px(int32_t x, int32_t y, int32_t z) {
  return {x * kWorldSub, y * kWorldSub, z * kWorldSub};
}

// The canvas pixel a world point falls on when world (0, 0, 0) is at (originX, originY).
struct PixelPos {
  int x = 0;
  int y = 0;
};
PixelPos projectToPixel(const WorldPoint& p, int originX, int originY);
// The light (0..256) a surface with this outward normal receives from the art's key light.
int surfaceLight(int64_t nx, int64_t ny, int64_t nz);

// What a custom surface shader is told about one pixel.
struct ShadeInput {
  int32_t x, y, z;  // world point in whole pixels
  int light;        // 0..256
  int pixelX, pixelY;
};

struct Material {
  Ramp ramp = ramps::kGrey;
  int brightLevel = 2;    // ramp level in full light
  int darkLevel = 13;     // ramp level in full shade
  int grain = 0;          // noise amplitude, in sixteenths of a level
  int panel = 0;          // seam spacing in pixels on every face (0: none)
  bool emissive = false;  // always brightLevel: lamps, glowing windows
  uint32_t seed = 1;
  // When set, decides the pixel's index itself (terrain textures).
  std::function<uint8_t(const ShadeInput&)> shader = {};
};

// Materials by name for readability at the call sites.
Material plainMaterial(Ramp ramp, int bright = 2, int dark = 13);

// A height above which surfaces are cut away, lowered by up to `jag` (world
// units) in a noise pattern for a broken edge.
struct SceneClip {
  int32_t z = std::numeric_limits<int32_t>::max();
  int32_t jag = 0;
  uint32_t seed = 0;
};

class IsoScene {
 public:
  int addMaterial(const Material& material);

  // A planar polygon, drawn from whichever side the viewer sees.
  void addPolygon(std::vector<WorldPoint> points, int material, bool castsShadow = true, int depthBias = 0);
  // A face of a closed solid whose inside contains `interior`: seen from
  // inside (when the solid is clipped open) it is drawn in shade.
  void addSolidFace(std::vector<WorldPoint> points, int material, WorldPoint interior);
  // An axis-aligned box between two corners (all six faces).
  void addBox(WorldPoint low, WorldPoint high, int sideMaterial, int topMaterial);
  void addBox(WorldPoint low, WorldPoint high, int material) { addBox(low, high, material, material); }
  // A flat rectangle lying on a visible face of an axis-aligned box, slightly
  // in front of it (windows, doors, stripes). `axis` 0 = the +x face at x,
  // 1 = the +y face at y, 2 = the top at z; the rectangle spans the other two
  // axes from `low` to `high`.
  void addDecal(int axis, WorldPoint low, WorldPoint high, int material);
  // A roof with a ridge along x (ridgeAlongX) or y over the box's top.
  void addGableRoof(WorldPoint low, WorldPoint high, int32_t ridgeHeight, bool ridgeAlongX, int roofMaterial,
                    int gableMaterial);
  // A vertical prism with a regular polygon base (cylinders, tanks, chimneys).
  void addCylinder(WorldPoint baseCentre, int32_t radius, int32_t height, int sides, int sideMaterial,
                   int topMaterial);
  // A cone or pyramid from a regular base to an apex above its centre.
  void addCone(WorldPoint baseCentre, int32_t radius, int32_t height, int sides, int material);
  // A frustum (tapered cylinder) from radius r0 at the base to r1 at the top.
  void addFrustum(WorldPoint baseCentre, int32_t r0, int32_t r1, int32_t height, int sides, int sideMaterial,
                  int topMaterial);
  // A barrel-vault roof (half cylinder) over the box's top, its axis along x or y.
  void addVault(WorldPoint low, WorldPoint high, int32_t rise, bool alongX, int segments, int roofMaterial,
                int endMaterial);
  // A square-section beam from a to b (limbs, booms, gun barrels).
  void addBeam(WorldPoint a, WorldPoint b, int32_t halfWidth, int material);
  // An ellipsoid with horizontal radius r and vertical radius rz.
  void addEllipsoid(WorldPoint centre, int32_t radius, int32_t radiusZ, int material,
                    bool castsShadow = true);

  // Draws the scene with world (0, 0, 0) at canvas pixel (originX, originY).
  // Surfaces above the clip height are left out, which opens the solids: their
  // inner faces show in shade (buildings rising, roofs blown off).
  void render(IndexedImage& canvas, int originX, int originY, const SceneClip& clip = {}) const;
  // Shadows of small sprites read better shortened: their length is scaled by num / den.
  void setShadowLength(int32_t num, int32_t den) {
    shadowNum_ = num;
    shadowDen_ = den > 0 ? den : 1;
  }
  // Draws the scene's shadow on the ground (z = 0) as index kShadow.
  void renderShadow(IndexedImage& canvas, int originX, int originY) const;

  // The same scene with every height limited to z (the silhouette of a
  // clipped scene, for its shadow).
  IsoScene clampedTo(int32_t z) const;
  // The same scene with every coordinate scaled by num / den (cameos).
  IsoScene scaled(int32_t num, int32_t den) const;
  // The highest z of any surface.
  int32_t top() const;

  bool empty() const { return polygons_.empty() && ellipsoids_.empty(); }

 private:
  struct Polygon {
    std::vector<WorldPoint> points;
    int material;
    bool castsShadow;
    int depthBias;
    bool solid = false;
    WorldPoint interior{};
  };
  struct Ellipsoid {
    WorldPoint centre;
    int32_t radius;
    int32_t radiusZ;
    int material;
    bool castsShadow;
  };
  int32_t shadowNum_ = 1;
  int32_t shadowDen_ = 1;
  std::vector<Material> materials_;
  std::vector<Polygon> polygons_;
  std::vector<Ellipsoid> ellipsoids_;
};

}  // namespace veldrun::demo
