#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class VirtualCamera;

// Aims a virtual camera at its look-at target (plus an offset in the target's
// space). The target is held at `screenPosition` (viewport fractions, 0.5 0.5 is
// the centre); inside a dead zone of `deadZone` (fractions of the view's width
// and height) around that point the camera does not turn at all, so a target
// that moves a little leaves the framing alone. The turn is damped over
// `damping` seconds (about 99 % of it); 0 is a hard aim.
class Composer : public Behaviour {
 public:
  Vector3 trackedObjectOffset{0, 0, 0};
  float damping = 0.5f;
  Vector2 screenPosition{0.5f, 0.5f};
  Vector2 deadZone{0, 0};

  // The rotation for a camera standing at `position`; `current` is its
  // rotation now; `continuing` is false on its first live frame (no damping).
  Quaternion Aim(const VirtualCamera& camera, const Vector3& position, const Quaternion& current, float dt,
                 bool continuing) const;
};

}  // namespace engine
