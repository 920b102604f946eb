#include "actors/GuardAnimationController.h"

using namespace engine;

void GuardAnimationController::OnGameStart() {
  if (Animator* legs = legsAnim.Get()) legs->SetTrigger("OnLevelStart");
  if (Animator* torso = torsoAnim.Get()) torso->SetTrigger("OnLevelStart");
}

void GuardAnimationController::OnLevelEnd(bool isWin) {
  if (Animator* end = levelEndAnim.Get()) end->SetBool("OnLevelEnd", isWin);
}
