#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Plays an animator's "Play" trigger on request (bound to an interface control).
class AnimationTester_Animator : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;

  // Takes the animator on the same object when none is set.
  void Init();
  void Play();
};
