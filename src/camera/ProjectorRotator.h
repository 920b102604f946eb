#pragma once
#include "engine/core/Behaviour.h"

// Swings its object about its local x axis, there and back for ever: a stage
// projector sweeping its beam.
class ProjectorRotator : public engine::Behaviour {
 public:
  float EndAndle = 0;   // the x angle at the far end of the swing, degrees
  float DeltaTime = 1;  // seconds of one leg

  void Start() override;
};
