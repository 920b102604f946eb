#pragma once

enum class EaseType : int { easeNone = 0, easeInOutSine = 1, easeOutBounce = 2, easeOutElastic = 3 };

// Easing functions of a normalised progress, in single precision. Inputs
// outside [0, 1] go through the same formulas, unclamped.
class EasingsHelper {
 public:
  EasingsHelper() = delete;
  // easeNone and unknown values return x unchanged.
  static float EaseValue(float x, EaseType ease);
  static float easeOutBounce(float x);
  // Not special-cased at the ends: f(1) is 1.00048828125.
  static float easeOutElastic(float x);

 private:
  static float easeInOutSine(float x);
};
