#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

// Runs test code from inside the frame: in Update or LateUpdate of a behaviour.
class FrameHooks : public engine::Behaviour {
 public:
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};
