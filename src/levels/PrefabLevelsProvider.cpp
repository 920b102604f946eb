#include "levels/PrefabLevelsProvider.h"

#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

void PrefabLevelsProvider::LoadLevel(int number) {
  currentLevelIndex = number;
  Load(number);
  onLevelLoaded_.Raise();
}

void PrefabLevelsProvider::Reload() {
  Load(currentLevelIndex);
  onLevelLoaded_.Raise();
}

void PrefabLevelsProvider::Load(int index) {
  // The old level goes at once: a new level root that found the old one still
  // alive would remove itself.
  if (currentLevel) DestroyImmediate(currentLevel.Get());
  if (index < 0 || index >= LevelsCount()) {
    Log::Error("level template index out of range", this);
    return;
  }
  currentLevel = Instantiate(levels[static_cast<size_t>(index)]);
}
