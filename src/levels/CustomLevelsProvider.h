#pragma once
#include "engine/core/Behaviour.h"
#include "levels/ILevelProvider.h"

// For a main scene whose level content is already in place: every request is done at once.
class CustomLevelsProvider : public engine::Behaviour, public ILevelProvider {
 public:
  engine::CallbackListBase<>& OnLevelLoaded() override { return onLevelLoaded_; }
  int LevelsCount() const override { return 0; }
  void LoadLevel(int) override { onLevelLoaded_.Raise(); }
  void Reload() override { onLevelLoaded_.Raise(); }

 private:
  engine::Event<CustomLevelsProvider> onLevelLoaded_;
};
