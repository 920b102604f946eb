#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The VIP's car at the finish: shuts its doors and declares the win three
// seconds after the VIP arrives, then drives off sideways.
class CarController : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;

  void Start() override;
  void OnDestroy() override;

 private:
  void RemoveUpdates();
  engine::Routine Departure();
};
