/*
 * Waits for the game's RemoveUpdates event and then runs the car's departure as a timed coroutine.
 */
#include "actors/CarController.h"

#include "engine/tween/Tweens.h"
#include "game/GameC.h"

using namespace engine;

void CarController::Start() {
  anim = GetComponent<Animator>();
  GameC::Instance->RemoveUpdates.Subscribe(this, &CarController::RemoveUpdates);
}

void CarController::RemoveUpdates() { StartCoroutine(Departure()); }

Routine CarController::Departure() {
  // Counted from the event: close and win at 3 s, move from 3.5 s to 5 s.
  co_await WaitSeconds{3};
  if (Animator* a = anim.Get()) a->SetTrigger("Close");
  GameC::Instance->LevelEnd(true);
  co_await WaitSeconds{0.5};
  Tweens::MoveX(transform(), 10, 1.5f);
}

void CarController::OnDestroy() {
  if (GameC* game = GameC::Instance.Get()) game->RemoveUpdates.Unsubscribe(this, &CarController::RemoveUpdates);
}
