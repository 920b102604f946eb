/*
 * Checks the easing function that turns a progress t from 0 to 1 into a blend factor, first at
 * hand-computed points and then over the full range of each curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownValues) {
  // Worked by hand, for example OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375 and InExpo at 0.5 is 2
  // to the power -5 = 0.03125. InBack and OutElastic show that values may leave the range 0 to 1.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutElastic, 0.5f, 1.015625f},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseRunsFromZeroToOneWithoutJumps) {
  // Relies on the enumerators being consecutive from 0 with InOutBounce as the last.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    Ease ease = static_cast<Ease>(e);
    EXPECT_FLOAT_EQ(EaseValue(ease, 0), 0) << e;
    EXPECT_FLOAT_EQ(EaseValue(ease, 1), 1) << e;
    // Piecewise curves must join up: no step between neighbouring samples.
    float previous = 0;
    for (int i = 1; i <= 1000; ++i) {
      float value = EaseValue(ease, i / 1000.0f);
      // The limit must leave room for steep ends: InCirc still climbs about 0.045 between 0.999
      // and 1.
      EXPECT_LT(std::fabs(value - previous), 0.05f) << "ease " << e << " jumps at " << i / 1000.0f;
      previous = value;
    }
  }
}

}  // namespace
