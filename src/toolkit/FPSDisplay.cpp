/*
 * Sums per-frame rates until the interval runs out, then shows their mean or a median that creeps
 * towards it.
 */
#include "toolkit/FPSDisplay.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

void FPSDisplay::ResetMedianAndAverage() {
  median = 0;
  average = 0;
}

void FPSDisplay::Start() {
  uguiText = GetComponent<engine::Text>();
  timeleft = updateInterval;
}

void FPSDisplay::Update() {
  float dt = engine::Time::deltaTime();
  timeleft -= dt;
  accum += engine::Time::timeScale() / dt;
  ++frames;
  if (!(timeleft <= 0)) return;  // also while it is not a number

  currentFPS = accum / static_cast<float>(frames);
  average += (std::fabs(currentFPS) - average) * 0.1f;
  float toward = currentFPS - median;
  // The step is capped by the distance left, so the median doesn't overshoot: from 50, with
  // average 60 and rate 0.05, a mean of 58 moves it to 53.
  median += (toward >= 0 ? 1.0f : -1.0f) * std::min(average * medianLearnrate, std::fabs(toward));
  float shown = showMedian ? median : currentFPS;
  uguiText->text = fmt::format("{:.2f} FPS ({:.1f} ms)", shown, 1000.0f / shown);

  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}
