#pragma once
#include "engine/core/Ref.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/DollyPath.h"

namespace engine {

// Puts the camera on a dolly path at `pathPosition`. Game code moves the
// camera along the track by writing the position every step.
class TrackedDolly : public CameraBody {
 public:
  Ref<DollyPath> path;
  float pathPosition = 0;
  PathUnits positionUnits = PathUnits::PathUnits;
  // Offset from the path point: x across the track, y up, z along it.
  Vector3 pathOffset{0, 0, 0};
  Vector3 damping{0, 0, 0};  // per world axis, seconds

  // Where the track puts the camera for the current path position.
  Vector3 DesiredPosition() const;
  Vector3 Place(const VirtualCamera& camera, const Vector3& current, float dt, bool continuing) override;
};

}  // namespace engine
