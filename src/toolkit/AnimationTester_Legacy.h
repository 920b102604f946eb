#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Plays a legacy animation's default clip on request (bound to an interface control).
class AnimationTester_Legacy : public engine::Behaviour {
 public:
  engine::Ref<engine::Animation> anim;

  // Takes the animation on the same object when none is set.
  void Init();
  void Play();
};
