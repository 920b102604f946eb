#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The root of every level: where its key actors are, the first touch that
// starts it, and the punches that the multiplier phase counts.
class LevelController : public engine::Behaviour {
 public:
  static engine::Ref<LevelController> Instance;
  // A level is in and past its first frame (every Start of it run; not the last one, switched off
  // on its way out).
  static bool IsRunning();

  engine::Ref<engine::Transform> Finish;
  engine::Ref<engine::Transform> Guard;
  engine::CallbackList<> OnPunch;
  engine::Ref<engine::Transform> VIP;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnTouch();
};
