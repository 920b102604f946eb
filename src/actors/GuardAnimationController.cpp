#include "actors/GuardAnimationController.h"

using namespace engine;

void GuardAnimationController::Start() {
  // The level-end figure waits hidden: its animator is ready before the level ends.
  if (Animator* end = levelEndAnim.Get()) end->Prepare();
}

void GuardAnimationController::OnGameStart() {
  if (Animator* legs = legsAnim.Get()) legs->SetTrigger("OnLevelStart");
  if (Animator* torso = torsoAnim.Get()) torso->SetTrigger("OnLevelStart");
}

void GuardAnimationController::OnLevelEnd(bool isWin) {
  if (Animator* end = levelEndAnim.Get()) end->SetBool("OnLevelEnd", isWin);
}
