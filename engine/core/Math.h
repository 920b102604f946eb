#pragma once
// The engine's math types: GLM, with the game's axes (+z forward, +x right, +y up)
// and rotations in degrees where the game speaks of angles. GLM_FORCE_XYZW_ONLY comes
// from the build (a compile definition of the core module), so GLM is set up one way everywhere.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <string>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Euler angles in degrees, applied z, then x, then y (yaw outermost).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// The inverse of Euler: each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// A rotation whose forward (+z) points along `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
// Normalised linear blend, unclamped in t.
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
float Angle(const Quaternion& a, const Quaternion& b);

// Text forms used by the log: "(1.00, 2.00, 3.00)" and "(0.00000, 0.00000, 0.00000, 1.00000)".
std::string ToString(const Vector2& v);
std::string ToString(const Vector3& v);
std::string ToString(const Quaternion& q);
std::string ToString(const Color& c);

}  // namespace math
}  // namespace engine
