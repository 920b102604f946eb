#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// How much of a gap to close this frame so that about 99 % of it is gone after
// `dampTime` seconds, whatever the frame rate. No damping closes it all.
inline float DampFraction(float dampTime, float dt) {
  if (dampTime <= 1e-4f || dt <= 0) return dt <= 0 ? 0.0f : 1.0f;
  constexpr float kLn100 = 4.60517019f;
  return 1 - std::exp(-kLn100 / dampTime * dt);
}

// Moves `from` towards `to` per axis, each with its own damping time.
inline Vector3 DampTowards(const Vector3& from, const Vector3& to, const Vector3& dampTime, float dt) {
  Vector3 r;
  for (int a = 0; a < 3; ++a) r[a] = from[a] + (to[a] - from[a]) * DampFraction(dampTime[a], dt);
  return r;
}

}  // namespace engine
