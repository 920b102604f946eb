#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

// The game's frame dispatcher: actors subscribe when their per-frame work
// should begin and unsubscribe when it should stop.
class UpdateBehaviour : public engine::Behaviour {
 public:
  static engine::Ref<UpdateBehaviour> Instance;
  engine::Event<UpdateBehaviour> OnUpdate;
  engine::Event<UpdateBehaviour> OnFixedUpdate;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
};
