#pragma once
#include <cstdint>

namespace engine {

// The frame clock of the running world. Scaled time drives all game waits,
// fades and movements; inside FixedUpdate deltaTime is the fixed step.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float seconds);
  static float maximumDeltaTime();
  static uint64_t frameCount();
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
};

}  // namespace engine
