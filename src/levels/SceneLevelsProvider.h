#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "levels/ILevelProvider.h"

// Levels as scenes of the build, loaded additively beside the main scene:
// level k is build scene k + 1.
class SceneLevelsProvider : public engine::Behaviour, public ILevelProvider {
 public:
  bool activateNewScene = false;

  engine::CallbackListBase<>& OnLevelLoaded() override { return onLevelLoaded_; }
  int LevelsCount() const override;
  void LoadLevel(int number) override;
  void Reload() override;

 private:
  engine::Routine LoadLevelCor(int number);
  engine::Routine ReloadLevelCor();
  engine::Routine Unload();
  engine::Routine Load();
  engine::Routine UnloadScenes(int startFrom);

  engine::Event<SceneLevelsProvider> onLevelLoaded_;
  int currentScene = -1;
};
