/*
 * Holds the templates and the one level made from them; loading swaps that level and raises the
 * loaded event before the call returns.
 */
#pragma once
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "levels/ILevelProvider.h"

// Levels as object templates, created inside the main scene within the request.
class PrefabLevelsProvider : public engine::Behaviour, public ILevelProvider {
 public:
  std::vector<engine::TemplateRef> levels;

  engine::CallbackListBase<>& OnLevelLoaded() override { return onLevelLoaded_; }
  int LevelsCount() const override { return static_cast<int>(levels.size()); }
  void LoadLevel(int number) override;
  void Reload() override;
  void Load(int index);

 private:
  engine::Ref<engine::GameObject> currentLevel;
  // Remembered by LoadLevel so that Reload can build the same template again.
  int currentLevelIndex = 0;
  engine::Event<PrefabLevelsProvider> onLevelLoaded_;
};
