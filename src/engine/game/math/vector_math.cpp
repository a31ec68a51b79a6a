/*
 * Vector lengths, products, angles and rotation, with every root and angle function taken from
 * dmath so that peers get equal bits.
 */
#include "engine/game/math/vector_math.h"

#include "engine/game/math/deterministic_math.h"

namespace veldrun::game {

double length(Vec2 v) {
  return dmath::sqrt(v.x * v.x + v.y * v.y);
}
double length(Vec3 v) {
  return dmath::sqrt(dot(v, v));
}
double distance(Vec2 a, Vec2 b) {
  return length(a - b);
}
double distance(Vec3 a, Vec3 b) {
  return length(a - b);
}
double dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double angleOf(Vec2 v) {
  double angle = dmath::atan2(v.y, v.x);
  // atan2 yields -pi to pi, so negative angles move up a full turn: (0, -1) gives -pi/2, then
  // 3*pi/2. A NaN fails both comparisons and ends as 0.
  if (angle >= 0) return angle;
  angle += dmath::kTwoPi;
  // A tiny negative angle would round up to exactly 2*pi.
  return angle < dmath::kTwoPi ? angle : 0;
}

Vec2 rotateAround(Vec2 point, Vec2 centre, double angle) {
  // Both values come from the sine table, so the turn moves in steps of 1/1296 of a circle.
  double s = dmath::sin(angle), c = dmath::cos(angle);
  Vec2 d = point - centre;
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

}  // namespace veldrun::game
