#include "engine/vcam/Composer.h"

#include "engine/core/Transform.h"
#include "engine/vcam/Damping.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

Quaternion Composer::Aim(const VirtualCamera& camera, const Vector3& position, const Quaternion& current, float dt,
                         bool continuing) const {
  Transform* target = camera.lookAt.Get();
  if (!target) return current;
  Vector3 point = target->position() + target->rotation() * trackedObjectOffset;
  Vector3 direction = point - position;
  if (glm::dot(direction, direction) < 1e-10f) return current;
  Quaternion desired = math::LookRotation(direction, math::Up);
  return continuing ? math::Slerp(current, desired, DampFraction(damping, dt)) : desired;
}

}  // namespace engine
