/*
 * Passes a fan's moments on to its animator by trigger name, skipping the animator calls when none
 * is set.
 */
#include "actors/FanAnimationController.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

using namespace engine;

void FanAnimationController::Start() {
  static const std::array<const char*, 4> idles{"1Idle", "2Idle", "3Idle", "4Idle"};
  // The upper bound is left out, so the pick is 0 to 3.
  int pick = Random::Range(0, 4);
  if (Animator* a = anim.Get()) a->SetTrigger(idles[static_cast<size_t>(pick)]);
}

void FanAnimationController::Run() {
  if (Animator* a = anim.Get()) a->SetTrigger("OnRun");
}

void FanAnimationController::OnJump() {
  if (isJumped) return;
  if (Animator* a = anim.Get()) a->SetTrigger("OnJump");
  isJumped = true;
}

void FanAnimationController::OnLevelEnd(bool isWin) {
  Animator* a = anim.Get();
  if (!a) return;
  // Set before the trigger, so the transition it fires sees the right outcome.
  a->SetBool("OnLevelEnd", isWin);
  a->SetTrigger("OnTrigerLevelEnd");
}
