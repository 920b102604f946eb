/*
 * Turns a camera towards its look-at point. The full turn is worked out first, framing may replace
 * it with a smaller one, and damping then closes part of the gap. With no target, or a point at
 * the camera's own position, the current rotation is returned.
 */
#include "engine/vcam/Composer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/vcam/Damping.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {
namespace {
// The portrait phone screen the game is made for, when no camera renders yet.
constexpr float kDefaultAspect = 9.0f / 16.0f;
}  // namespace

Quaternion Composer::Aim(const VirtualCamera& camera, const Vector3& position, const Quaternion& current, float dt,
                         bool continuing) const {
  Transform* target = camera.lookAt.Get();
  if (!target) return current;
  Vector3 point = target->position() + target->rotation() * trackedObjectOffset;
  Vector3 direction = point - position;
  if (glm::dot(direction, direction) < 1e-10f) return current;
  Quaternion desired = math::LookRotation(direction, math::Up);

  bool framed = deadZone.x > 0 || deadZone.y > 0 || screenPosition != Vector2(0.5f, 0.5f);
  if (framed) {
    // Turn only as far as brings the target back to the edge of its zone on screen.
    Quaternion base = continuing ? current : desired;
    Vector3 local = glm::inverse(base) * direction;
    // A target beside or behind the view has no usable projection, so the full look rotation
    // stands.
    if (local.z > 1e-4f) {
      Camera* view = Camera::main();
      float aspect = view ? view->aspect() : kDefaultAspect;
      float tanV = std::tan(glm::radians(camera.lens.fieldOfView) * 0.5f), tanH = tanV * aspect;
      Vector2 centre = screenPosition * 2.0f - Vector2(1);
      Vector2 at(local.x / local.z / tanH, local.y / local.z / tanV);
      // Both values run from -1 to 1 across the view, so a deadZone.x of 0.2 around the centre
      // keeps -0.2 to 0.2, a fifth of the width.
      Vector2 kept(std::clamp(at.x, centre.x - deadZone.x, centre.x + deadZone.x),
                   std::clamp(at.y, centre.y - deadZone.y, centre.y + deadZone.y));
      float yaw = std::atan(at.x * tanH) - std::atan(kept.x * tanH);
      float pitch = std::atan(at.y * tanV) - std::atan(kept.y * tanV);
      // Yaw turns about world up and pitch about the camera's own x axis, so the correction adds
      // no roll.
      desired = glm::angleAxis(yaw, math::Up) * base * glm::angleAxis(-pitch, Vector3(1, 0, 0));
    }
  }
  return continuing ? math::Slerp(current, desired, DampFraction(damping, dt)) : desired;
}

}  // namespace engine
