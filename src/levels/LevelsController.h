#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "levels/ILevelProvider.h"

// Turns a level start into a loaded level through the provider beside it.
class LevelsController : public engine::Behaviour {
 public:
  static engine::Ref<LevelsController> Instance;
  engine::Event<LevelsController> OnLevelLoadingStart;
  engine::Event<LevelsController> OnLevelLoaded;

  int LevelsCount() const { return levelProvider ? levelProvider->LevelsCount() : 0; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadLevel(int levelNumber);
  void TriggerEvent();
  ILevelProvider* levelProvider = nullptr;  // a component on this same object
};
