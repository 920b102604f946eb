/*
 * Converts between quaternions, angles in degrees and look directions, blends rotations and
 * formats values for the log. Euler and EulerAngles share one order, Ry * Rx * Rz, and must change
 * together.
 */
#include "engine/core/Math.h"

#include <fmt/format.h>

#include <cmath>

namespace engine::math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  // The axis may have any length but zero, which cannot be normalised.
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion Euler(const Vector3& d) { return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward); }

static float Wrap360(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added, so it is brought
  // back to 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

Vector3 EulerAngles(const Quaternion& q) {
  // Decompose R = Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; the element in row 1 of column 2 is -sin(x).
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin returns NaN.
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything in y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return Identity();
  Vector3 f = glm::normalize(forward);
  Vector3 u = up;
  // An up parallel to the view direction defines no roll. Looking straight up with the default up
  // gives a dot of 1 and f.y of 1, so Forward takes its place.
  if (std::fabs(glm::dot(glm::normalize(u), f)) > 0.9999f) u = std::fabs(f.y) < 0.9f ? Up : Forward;
  return glm::quatLookAtLH(f, u);
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // q and -q are the same rotation; flipping b's sign blends along the shorter way.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  float len = glm::length(r);
  return len > 1e-12f ? r / len : Identity();
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, std::fmax(0.0f, std::fmin(1.0f, t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value makes q and -q count as equal, so the result lies in 0 to 180. For a
  // quarter turn the dot is 0.7071, acos gives 45 degrees, and doubling gives 90.
  float d = std::fmin(std::fabs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

std::string ToString(const Vector2& v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
std::string ToString(const Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string ToString(const Quaternion& q) {
  return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}
std::string ToString(const Color& c) { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a); }

}  // namespace engine::math
