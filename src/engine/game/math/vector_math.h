// Plane and space vectors for the simulation, built only on the
// deterministic maths. They live in the simulation's namespace: other
// layers have vectors of their own (the voxel meshes' floats).
#pragma once

namespace veldrun::game {

struct Vec2 {
  double x = 0;
  double y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
};

double length(Vec2 v);
double length(Vec3 v);
double distance(Vec2 a, Vec2 b);
double distance(Vec3 a, Vec3 b);
double dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
// The direction of the vector as an angle in [0, 2*pi).
double angleOf(Vec2 v);
// `point` turned by `angle` radians (counter-clockwise) about `centre`.
Vec2 rotateAround(Vec2 point, Vec2 centre, double angle);

}  // namespace veldrun::game
