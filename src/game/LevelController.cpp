#include "game/LevelController.h"

#include "engine/core/GameObject.h"
#include "game/GameC.h"
#include "input/InputSystem.h"

using namespace engine;

Ref<LevelController> LevelController::Instance;

void LevelController::Awake() {
  if (Instance) {
    Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void LevelController::Start() { InputSystem::Instance->OnTouch.Subscribe(this, &LevelController::OnTouch); }

void LevelController::OnTouch() {
  GameC::Instance->OnGameStart.Raise();
  InputSystem::Instance->OnTouch.Unsubscribe(this, &LevelController::OnTouch);
}

void LevelController::OnDestroy() {
  if (InputSystem* input = InputSystem::Instance.Get()) input->OnTouch.Unsubscribe(this, &LevelController::OnTouch);
}
