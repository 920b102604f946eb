#pragma once
#include "engine/core/Behaviour.h"

// Holds the game while its window is away: time stands still (every wait,
// tween, movement and physics step runs on scaled time) and the sound pauses;
// both come back as they were when the window returns.
class GamePause : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

  bool IsPaused() const { return paused; }

 private:
  void OnFocusChanged(bool focused);
  bool paused = false;
  float timeScaleBefore = 1;
};
