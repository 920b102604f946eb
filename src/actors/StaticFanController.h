#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

// An onlooker that only stands by, in one of four idle poses.
class StaticFanController : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;

  void Start() override;
};
