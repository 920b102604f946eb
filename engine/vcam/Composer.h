#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class VirtualCamera;

// Aims a virtual camera at its look-at target (plus an offset in the target's
// space), so the target sits at the centre of the view. The turn is damped
// over `damping` seconds (about 99 % of it); 0 is a hard look-at.
class Composer : public Behaviour {
 public:
  Vector3 trackedObjectOffset{0, 0, 0};
  float damping = 0.5f;

  // The rotation for a camera standing at `position`; `current` is its
  // rotation now; `continuing` is false on its first live frame (no damping).
  Quaternion Aim(const VirtualCamera& camera, const Vector3& position, const Quaternion& current, float dt,
                 bool continuing) const;
};

}  // namespace engine
