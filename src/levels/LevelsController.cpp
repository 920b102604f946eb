/*
 * Links the game's level start to the provider on the same object, and passes the provider's
 * loaded signal on as its own event.
 */
#include "levels/LevelsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameC.h"

using namespace engine;

Ref<LevelsController> LevelsController::Instance;

void LevelsController::Awake() {
  if (!Instance) Instance = this;
  levelProvider = GetComponent<ILevelProvider>();
  if (!levelProvider) {
    Log::Warning("Провайдер не выбран! Так это не работает", this);
    return;
  }
  // Subscribed in Awake, ahead of any load that this object's Start makes possible.
  levelProvider->OnLevelLoaded().Subscribe(this, &LevelsController::TriggerEvent);
}

void LevelsController::Start() { GameC::Instance->OnLevelStart.Subscribe(this, &LevelsController::LoadLevel); }

void LevelsController::OnDestroy() {
  // GameC may already be gone at teardown, hence the check.
  if (GameC* game = GameC::Instance.Get()) game->OnLevelStart.Unsubscribe(this, &LevelsController::LoadLevel);
  if (levelProvider) levelProvider->OnLevelLoaded().Unsubscribe(this, &LevelsController::TriggerEvent);
}

void LevelsController::LoadLevel(int levelNumber) {
  OnLevelLoadingStart.Raise();
  if (!levelProvider) return;
  // The double remainder wraps negatives too: with 5 levels, 7 gives 2 and -1 gives 4.
  int count = levelProvider->LevelsCount();
  // A provider with no levels of its own ignores the number; pass it unchanged.
  levelProvider->LoadLevel(count > 0 ? ((levelNumber % count) + count) % count : levelNumber);
}

void LevelsController::TriggerEvent() { OnLevelLoaded.Raise(); }
