#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ConfigurableJoint;
}

// Swings the joint on its object between two fixed targets, (minRot*, 1) and
// (maxRot*, 1), every `delay` seconds, for as long as the object lives.
class LimbsRotator : public engine::Behaviour {
 public:
  float minRotX = 0, maxRotX = 0;
  float minRotY = 0, maxRotY = 0;
  float minRotZ = 0, maxRotZ = 0;
  float delay = 1;
  engine::Ref<engine::ConfigurableJoint> cj;

  void Start() override;

 private:
  engine::Routine Swing(bool toFirst);
  // Built once on the first frame and reused by every swing.
  engine::WaitSeconds wait{0};
};
