/*
 * Takes the fan template from the game data and releases one fan at its own position on demand.
 */
#include "actors/FanTriggerController.h"

#include "engine/scene/Instantiate.h"
#include "game/GameC.h"

using namespace engine;

void FanTriggerController::Start() {
  if (GameC* game = GameC::Instance.Get(); game && game->AllGameData) fanPref = game->AllGameData->FanPref;
}

void FanTriggerController::OnTrigerSpawn() {
  isSpawn = true;
  if (GameObject* fan = Instantiate(fanPref)) fan->transform().setPosition(transform().position());
  // Reached even if no fan was made.
  Destroy(&gameObject());
}
