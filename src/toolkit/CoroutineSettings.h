#pragma once
#include <memory>

#include "toolkit/AnimationCurve.h"

// CoroutineTemplate::Settings (a class of its own so that TypedCoroutines can name it): how
// an animated-value routine runs. Shared, and read live at every step: changing a record
// changes every routine that uses it from its next step.
class CoroutineSettings {
 public:
  using Curve = std::shared_ptr<AnimationCurve>;

  // All defaults, with a new linear curve.
  CoroutineSettings();
  // An empty curve is replaced by a new linear curve.
  explicit CoroutineSettings(bool invokeOnceBeforeDelay, float delay = 0, bool pingPong = false, bool repeat = false,
                             float interval = 0, Curve curve = nullptr);

  bool invokeOnceBeforeDelay = false;  // with a delay, deliver the start value once before it
  float delay = 0;                     // seconds before the first cycle; only values above 0 wait
  bool pingPong = false;               // each cycle goes from start to end and back
  bool repeat = false;                 // cycles follow one another forever
  float interval = 0;                  // seconds waited after every cycle, also the last one
  Curve curve;                         // maps progress to the blend factor
};
