/*
 * Adds the offset to the follow target's position, turned as the binding asks, then snaps or damps
 * towards the result.
 */
#include "engine/vcam/Transposer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/vcam/Damping.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

Vector3 Transposer::DesiredPosition(const Transform& target) const {
  switch (binding) {
    case TransposerBinding::WorldSpace: return target.position() + followOffset;
    case TransposerBinding::LockToTarget: return target.position() + target.rotation() * followOffset;
    case TransposerBinding::LockToTargetWithWorldUp: {
      Vector3 f = target.forward();
      // Only the heading is taken, so a target tilting its nose keeps the offset level: facing +x
      // gives a yaw of 90 degrees, and (0, 5, -10) becomes (-10, 5, 0).
      float yaw = std::atan2(f.x, f.z);
      return target.position() + math::AngleAxis(glm::degrees(yaw), math::Up) * followOffset;
    }
  }
  return target.position() + followOffset;
}

Vector3 Transposer::Place(const VirtualCamera& camera, const Vector3& current, float dt, bool continuing) {
  Transform* target = camera.follow.Get();
  if (!target) return current;
  Vector3 desired = DesiredPosition(*target);
  return continuing ? DampTowards(current, desired, damping, dt) : desired;
}

}  // namespace engine
