#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A small line on the HUD, shown while the player's progress is not reaching the disk
// (another game holds the data folder, the saved file cannot be read, or writing fails);
// the log says why. Hidden again as soon as a write succeeds.
class SavingNotice : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> label;

  void Update() override;
};
