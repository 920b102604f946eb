#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// Shows, about once per second of scaled time, how many frames that second had.
class FPSCounter : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> counterText;

  void Start() override;

 private:
  // Counts frames until a second has passed, shows the count and hands over to a new count.
  static engine::Routine Counting(engine::Ref<FPSCounter> counter);
};
