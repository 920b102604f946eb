#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Passes the level's start and end on to the guard's three animators.
class GuardAnimationController : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> legsAnim;
  engine::Ref<engine::Animator> torsoAnim;
  engine::Ref<engine::Animator> levelEndAnim;

  void Start() override;
  void OnGameStart();
  void OnLevelEnd(bool isWin);
};
