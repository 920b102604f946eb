#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A smoothed frame-rate read-out on the text of its own object: the mean rate
// of each window of `updateInterval` seconds, or a running median of those.
class FPSDisplay : public engine::Behaviour {
 public:
  float updateInterval = 0.5f;
  bool showMedian = false;
  float medianLearnrate = 0.05f;  // step limit of the median, as a fraction of the average

  float CurrentFPS() const { return currentFPS; }
  float FPSMedian() const { return median; }
  float FPSAverage() const { return average; }
  void ResetMedianAndAverage();

  void Start() override;
  void Update() override;

 private:
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  float currentFPS = 0;
  float median = 0;
  float average = 0;
  engine::Ref<engine::Text> uguiText;
};
