/*
 * Ties a broken prop's life to the level: OnLevelEnd destroys the whole object, whichever side
 * won.
 */
#include "actors/FracturedController.h"

#include "engine/core/GameObject.h"
#include "game/GameC.h"

using namespace engine;

void FracturedController::Start() {
  if (GameC* game = GameC::Instance.Get()) game->OnLevelEnd.Subscribe(this, &FracturedController::OnLevelEnd);
}

void FracturedController::OnDestroy() {
  // The game may already be gone at teardown.
  if (GameC* game = GameC::Instance.Get()) game->OnLevelEnd.Unsubscribe(this, &FracturedController::OnLevelEnd);
}

void FracturedController::OnLevelEnd(bool) { Destroy(&gameObject()); }
