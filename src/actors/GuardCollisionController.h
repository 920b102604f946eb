#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// The punch: sits on the guard's hitting collider; whatever punchable fan or
// prop that collider touches is knocked away from it at once.
class GuardCollisionController : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
