#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

// Turns a fan body's moments (idle, run, jump, level end) into animator triggers.
class FanAnimationController : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  bool isJumped = false;

  void Start() override;
  void Run();
  void OnJump();
  // True when the fans have won (the VIP was defeated).
  void OnLevelEnd(bool isWin);
};
