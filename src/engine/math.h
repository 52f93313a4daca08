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

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

inline Vec3 Vec3::divided(Vec3 o) const {
  auto safe = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safe(x, o.x), safe(y, o.y), safe(z, o.z)};
}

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

// Quat::slerp(a, b, t) for many t between the same a and b (a tween's
// steps): the same answers, the arc's angle worked out once.
class SlerpPath {
 public:
  SlerpPath(Quat a, Quat b);
  Quat at(float t) const;

 private:
  Quat a_, b_;
  float th_ = 0, s_ = 1;
  bool linear_ = true;  // the ends nearly equal: a linear blend
};

// Inline: the transforms use them on every change of a scene object.
inline Quat Quat::normalized() const {
  float n2 = x * x + y * y + z * z + w * w;
  if (n2 == 0) return identity();
  float k = 1.0f / std::sqrt(n2);
  return {x * k, y * k, z * k, w * k};
}

inline Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

inline Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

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
