#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/vcam/TrackedDolly.h"
#include "engine/vcam/VirtualCamera.h"

// The camera rig: decides which of its three virtual cameras is live and what
// each follows and looks at, through the start, path-move, VIP and finish framings.
class CameraController : public engine::Behaviour {
 public:
  static engine::Ref<CameraController> Instance;

  engine::Ref<engine::VirtualCamera> VIPFollow;
  engine::Ref<engine::VirtualCamera> StartCamera;
  engine::Ref<engine::VirtualCamera> ActionCamera;
  engine::Ref<engine::Transform> startTarget;
  engine::Ref<engine::Transform> finTarget;
  // Where `finTarget` is put, from the level's finish, when the VIP arrives: each level's
  // finish framing then looks at its own arrival (the VIP sitting, the car beside it).
  engine::Vector3 finTargetOffset{0, 0, 0};

  void SetStartCamera();
  void SetVIPCamera();
  void SetVIP(engine::Transform* vip);
  void SetAсtionCamera(engine::Transform* guard, engine::Transform* vip);  // the 'с' is Cyrillic

  void Awake() override;
  void Start() override;

  float PathPosition() const { return startTrackedDolly ? startTrackedDolly->pathPosition : 0; }

 private:
  engine::Routine MoveRoutine();
  void OnLevelEnd(bool obj);
  void RemoveUpdates();
  engine::Ref<engine::TrackedDolly> startTrackedDolly;
};
