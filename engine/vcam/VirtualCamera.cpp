/*
 * Evaluates a virtual camera once per frame: a body places it, a composer then aims from that new
 * position, and the result goes to both the transform and the stored state. The next frame starts
 * from the transform, so damping carries on from the last result. Enabling registers with the
 * system and drops the old state.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/Composer.h"
#include "engine/vcam/VirtualCameraSystem.h"

namespace engine {

CameraState VirtualCamera::State() const {
  if (hasState_) return state_;
  CameraState s;
  s.position = transform().position();
  s.rotation = transform().rotation();
  s.lens = lens;
  return s;
}

bool VirtualCamera::IsLive() const {
  auto* system = World::Current().FindService<VirtualCameraSystem>();
  return system && system->Live() == this;
}

void VirtualCamera::UpdateState(float dt) {
  uint64_t frame = Time::frameCount();
  // Evaluated on frame 100, the camera damps on 101, but a gap until 103 makes it snap.
  bool continuing = hasState_ && evaluatedFrame_ + 1 == frame;
  // A second evaluation in one frame would damp twice.
  if (evaluatedFrame_ == frame && hasState_) return;
  Transform& own = transform();
  Vector3 position = own.position();
  Quaternion rotation = own.rotation();
  for (const auto& component : gameObject().Components())  // no per-frame list
    if (auto* body = dynamic_cast<CameraBody*>(component.get()); body && body->enabled() && !body->IsDestroyPending()) {
      position = body->Place(*this, position, dt, continuing);
      // Only the first enabled body places the camera.
      break;
    }
  if (Composer* aim = gameObject().GetComponent<Composer>(); aim && aim->enabled() && lookAt)
    rotation = aim->Aim(*this, position, rotation, dt, continuing);
  own.SetPositionAndRotation(position, rotation);
  state_.position = position;
  state_.rotation = rotation;
  state_.lens = lens;
  hasState_ = true;
  evaluatedFrame_ = frame;
}

void VirtualCamera::OnEnable() {
  activation_ = VirtualCameraSystem::Current().Register(*this);
  // Until the next UpdateState, State() reads the transform.
  hasState_ = false;
}

void VirtualCamera::OnDisable() {
  if (auto* system = World::Current().FindService<VirtualCameraSystem>()) system->Unregister(*this);
}

}  // namespace engine
