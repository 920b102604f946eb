#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/vcam/CameraState.h"

namespace engine {

// A camera position the camera brain can take. It is live while its object is
// active and it is enabled: of the live ones the brain shows the one with the
// highest priority, and of equals the one activated last.
//
// Each frame (FramePhase::Camera, after LateUpdate) every live virtual camera
// works out its state: a body component on the same object (Transposer or
// TrackedDolly) places it, an aim component (Composer) turns it towards
// `lookAt`; without them it keeps its own transform's position or rotation.
// The state is written back to its own transform, so other code can read
// where it stands. Damping starts afresh (it snaps) whenever a camera becomes
// live again.
class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  Ref<Transform> follow;  // what the body follows
  Ref<Transform> lookAt;  // what the aim looks at
  LensSettings lens;

  // The state worked out this frame (or the transform's, before the first).
  CameraState State() const;
  bool IsLive() const;
  uint64_t ActivationOrder() const { return activation_; }

  // Works out this frame's state; run by the virtual-camera system.
  void UpdateState(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraState state_;
  bool hasState_ = false;
  uint64_t activation_ = 0;
  uint64_t evaluatedFrame_ = 0;
};

}  // namespace engine
