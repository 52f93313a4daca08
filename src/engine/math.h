// Small value types for positions, rotations and colours of scene objects.
#pragma once

#include <cmath>

namespace zorvi::engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr bool operator==(const Vec3&) const = default;
  // Component-wise product and quotient (scales).
  constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  Vec3 divided(Vec3 o) const;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
};

float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
float distance(Vec3 a, Vec3 b);

// A unit quaternion. Euler angles are in degrees and applied in the order
// z, then x, then y (rotation = qy * qx * qz), the usual order for scenes
// whose cards mostly turn about z.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  static Quat from_euler(Vec3 degrees);
  static Quat angle_axis(float degrees, Vec3 axis);
  // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
  static Quat slerp(Quat a, Quat b, float t);
  // Degrees, each in [0, 360).
  Vec3 to_euler() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;  // rotates v
  constexpr bool operator==(const Quat&) const = default;
};

// Angle in degrees between two rotations (0 when equal).
float angle_between(Quat a, Quat b);

// Colour with float channels in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace zorvi::engine
