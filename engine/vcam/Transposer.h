#pragma once
#include "engine/vcam/CameraBody.h"

namespace engine {

// How a transposer's offset is measured.
enum class TransposerBinding {
  WorldSpace,               // in world axes
  LockToTargetWithWorldUp,  // in the target's axes, turning with its yaw only
  LockToTarget,             // in the target's own axes
};

// Keeps the camera at an offset from its follow target, closing the gap with
// per-axis damping (seconds to close about 99 % of it; 0 is rigid).
class Transposer : public CameraBody {
 public:
  Vector3 followOffset{0, 5, -10};
  Vector3 damping{1, 1, 1};
  TransposerBinding binding = TransposerBinding::WorldSpace;

  // Where the offset puts the camera for the target as it stands now.
  Vector3 DesiredPosition(const Transform& target) const;
  Vector3 Place(const VirtualCamera& camera, const Vector3& current, float dt, bool continuing) override;
};

}  // namespace engine
