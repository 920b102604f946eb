/*
 * Maps a progress value to an eased one, with EaseValue picking the formula by enumerator and the
 * formulas keeping no state.
 */
#include "toolkit/EasingsHelper.h"

#include <cmath>

namespace {
// Single-precision maths the usual engine way: the double function, rounded to float.
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Pow(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
}  // namespace

float EasingsHelper::EaseValue(float x, EaseType ease) {
  switch (ease) {
    case EaseType::easeInOutSine: return easeInOutSine(x);
    case EaseType::easeOutBounce: return easeOutBounce(x);
    case EaseType::easeOutElastic: return easeOutElastic(x);
    case EaseType::easeNone: break;
  }
  return x;
}

// Half a cosine wave turned over: 0 gives 0, 0.5 gives 0.5 and 1 gives 1.
float EasingsHelper::easeInOutSine(float x) {
  constexpr float pi = 3.1415927f;
  return (Cos(pi * x) - 1.0f) * -0.5f;
}

// Four pieces of one parabola, each shifted and raised. For x = 0.5 the second applies: u is about
// -0.0455, and 0.75 + 0.015625 gives 0.765625.
float EasingsHelper::easeOutBounce(float x) {
  constexpr float n = 7.5625f;
  if (x < 1.0f / 2.75f) return n * x * x;
  if (x < 2.0f / 2.75f) {
    float u = x - 1.5f / 2.75f;
    return 0.75f + u * (n * u);
  }
  // The third bound is compared in double precision.
  if (static_cast<double>(x) < 2.5 / 2.75) {
    float u = x - 2.25f / 2.75f;
    return 0.9375f + u * (n * u);
  }
  float u = x - 2.625f / 2.75f;
  return 0.984375f + u * (n * u);
}

// A decaying sine around 1, so results pass above 1 before settling. At 0 the sine is -1 and the
// result is about 0.
float EasingsHelper::easeOutElastic(float x) {
  constexpr float c = 2.0943952f;
  return 1.0f + Pow(2.0f, -10.0f * x) * Sin((10.0f * x - 0.75f) * c);
}
