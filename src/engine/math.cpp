/*
 * Builds quaternions from an axis or Euler degrees, converts them back, and measures and
 * interpolates between them. SlerpPath works out once what depends only on the two ends, so at()
 * can be called for many values of t.
 */
#include "engine/math.h"

#include <algorithm>
#include <numbers>

namespace zorvi::engine {
namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

float wrap_degrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  // Rounding can leave a full turn just short of 360; it becomes 0. An input of -90 gives 270.
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}
}  // namespace

Quat Quat::angle_axis(float degrees, Vec3 axis) {
  float len = axis.length();
  if (len == 0) return identity();
  float half = degrees * kDeg * 0.5f;
  // Dividing by the length here normalises the axis.
  float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::from_euler(Vec3 d) {
  // qy * qx * qz, multiplied out.
  float hz = d.z * kDeg * 0.5f;
  float sz = std::sin(hz), cz = std::cos(hz);
  if (d.x == 0 && d.y == 0) return {0, 0, sz, cz};
  float hx = d.x * kDeg * 0.5f, hy = d.y * kDeg * 0.5f;
  float sx = std::sin(hx), cx = std::cos(hx);
  float sy = std::sin(hy), cy = std::cos(hy);
  float X = cy * sx, Y = sy * cx, Z = -sy * sx, W = cy * cx;
  return {X * cz + Y * sz, Y * cz - X * sz, W * sz + Z * cz, W * cz - Z * sz};
}

Vec3 Quat::to_euler() const {
  // Inverse of from_euler for the order y * x * z.
  float sx = 2 * (w * x - y * z);
  // Rounding can push the sine past 1, where asin would give NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float ex, ey, ez;
  // At 90 degrees up or down, y and z turn about the same axis, so y takes the whole turn and z is
  // 0.
  if (std::fabs(sx) > 0.99999f) {
    ex = std::copysign(90.0f, sx);
    ey = std::atan2(2 * (w * y - x * z), 1 - 2 * (y * y + z * z)) / kDeg;
    ez = 0;
  } else {
    ex = std::asin(sx) / kDeg;
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) / kDeg;
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) / kDeg;
  }
  return {wrap_degrees(ex), wrap_degrees(ey), wrap_degrees(ez)};
}

Quat Quat::slerp(Quat a, Quat b, float t) { return SlerpPath(a, b).at(t); }

SlerpPath::SlerpPath(Quat a, Quat b) : a_(a), b_(b) {
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one end takes the shorter way round.
  if (c < 0) {
    b_ = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  // For nearly equal ends the sine nears zero and would be divided by, so at() blends linearly and
  // normalises.
  linear_ = c > 0.9995f;
  if (!linear_) {
    th_ = std::acos(c);
    s_ = std::sin(th_);
  }
}

Quat SlerpPath::at(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  float ka, kb;
  if (linear_) {
    ka = 1 - t;
    kb = t;
  } else {
    ka = std::sin((1 - t) * th_) / s_;
    kb = std::sin(t * th_) / s_;
  }
  const Quat& a = a_;
  const Quat& b = b_;
  return Quat{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb}
      .normalized();
}

float angle_between(Quat a, Quat b) {
  // The absolute value treats q and -q alike. The dot product is the cosine of half the angle,
  // hence the doubling: 0 gives 180 degrees.
  float c = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(c, 1.0f)) / kDeg;
}

}  // namespace zorvi::engine
