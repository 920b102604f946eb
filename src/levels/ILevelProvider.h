#pragma once
#include "engine/core/Event.h"

// A source of levels, found by the levels controller on its own scene object.
class ILevelProvider {
 public:
  virtual ~ILevelProvider() = default;
  // Raised once a requested level is ready.
  virtual engine::CallbackListBase<>& OnLevelLoaded() = 0;
  virtual int LevelsCount() const = 0;
  // Replaces the current level by level `number` (0 <= number < LevelsCount()).
  virtual void LoadLevel(int number) = 0;
  // Replaces the current level by a fresh copy of itself.
  virtual void Reload() = 0;
};
