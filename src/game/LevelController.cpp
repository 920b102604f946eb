#include "game/LevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/InstancePool.h"
#include "game/EventRoom.h"
#include "game/GameC.h"
#include "input/InputSystem.h"

using namespace engine;

bool LevelController::IsRunning() {
  const LevelController* level = Instance.Get();
  return level && level->isActiveAndEnabled() && level->HasStarted() && !World::Current().GameCodeHeld();
}

Ref<LevelController> LevelController::Instance;

void LevelController::Awake() {
  if (Instance) {
    Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void LevelController::Start() {
  InputSystem::Instance->OnTouch.Subscribe(this, &LevelController::OnTouch);
  // The level's objects are awake: while it waits for its first touch, what they can spawn
  // (props' broken versions, fans' ragdolls) is made ahead.
  World::Current().Service<InstancePool>().WarmUp();
  // And the room play draws on, to twice the most a level has used (and the game's own lists).
  World::Current().Service<EventRoom>();
  World::Current().ReserveAhead();
  // The multiplier phase's count subscribes mid-play (GameC::MultiplyController).
  OnPunch.Reserve(1);
}

void LevelController::OnTouch() {
  GameC::Instance->OnGameStart.Raise();
  InputSystem::Instance->OnTouch.Unsubscribe(this, &LevelController::OnTouch);
}

void LevelController::OnDestroy() {
  if (InputSystem* input = InputSystem::Instance.Get()) input->OnTouch.Unsubscribe(this, &LevelController::OnTouch);
}
