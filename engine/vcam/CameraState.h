#pragma once
#include "engine/core/Math.h"

namespace engine {

// Lens of a virtual camera, copied to the real camera while it is live.
struct LensSettings {
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
};

// Where a virtual camera puts the camera, and with which lens.
struct CameraState {
  Vector3 position{};
  Quaternion rotation{1, 0, 0, 0};
  LensSettings lens;

  // Position and lens interpolate linearly, rotation along the shortest arc.
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
