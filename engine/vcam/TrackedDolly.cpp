/*
 * Finds the point on the track for the current path position, shifts it by the offset, and snaps
 * or damps the camera to it.
 */
#include "engine/vcam/TrackedDolly.h"

#include "engine/core/Transform.h"
#include "engine/vcam/Damping.h"

namespace engine {

Vector3 TrackedDolly::DesiredPosition() const {
  DollyPath* track = path.Get();
  if (!track) return transform().position();
  Vector3 point = track->EvaluatePosition(pathPosition, positionUnits);
  if (pathOffset == Vector3(0)) return point;
  // The frame's z follows the track, so the offset turns with each bend.
  Quaternion frame = math::LookRotation(track->EvaluateTangent(pathPosition, positionUnits), math::Up);
  return point + frame * pathOffset;
}

Vector3 TrackedDolly::Place(const VirtualCamera&, const Vector3& current, float dt, bool continuing) {
  if (!path) return current;
  Vector3 desired = DesiredPosition();
  return continuing ? DampTowards(current, desired, damping, dt) : desired;
}

}  // namespace engine
