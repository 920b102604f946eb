/*
 * Mixes two camera states field by field: t of 0 gives a, 1 gives b. t is not clamped here, so a
 * value outside that range overshoots position and lens.
 */
#include "engine/vcam/CameraState.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = a.position + (b.position - a.position) * t;
  s.rotation = math::Slerp(a.rotation, b.rotation, t);
  s.lens.fieldOfView = a.lens.fieldOfView + (b.lens.fieldOfView - a.lens.fieldOfView) * t;
  s.lens.nearClipPlane = a.lens.nearClipPlane + (b.lens.nearClipPlane - a.lens.nearClipPlane) * t;
  s.lens.farClipPlane = a.lens.farClipPlane + (b.lens.farClipPlane - a.lens.farClipPlane) * t;
  return s;
}

}  // namespace engine
