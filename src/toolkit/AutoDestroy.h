#pragma once
#include "engine/core/Behaviour.h"

// Destroys its object `sec` seconds of scaled time after each enabling.
class AutoDestroy : public engine::Behaviour {
 public:
  float sec = 1;

  void OnEnable() override;
};
