#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class VirtualCamera;

// The part of a virtual camera that places it; sits on the camera's object.
class CameraBody : public Behaviour {
 public:
  // Where the camera goes this frame. `current` is where it is now;
  // `continuing` is false on the first frame it is live, when damping snaps.
  virtual Vector3 Place(const VirtualCamera& camera, const Vector3& current, float dt, bool continuing) = 0;
};

}  // namespace engine
