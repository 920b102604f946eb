/*
 * Compares the easing curves with known values, including the ends of the range and the points
 * where the bounce curve changes segment. The main table asks for exact equality, so a change in
 * the precision or order of the arithmetic can fail it even when the curve looks the same.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/EasingsHelper.h"

namespace {

TEST(EasingsHelperTest, MatchesTheSinglePrecisionFigures) {
  struct Case {
    EaseType ease;
    float x;
    float expected;
  };
  // The cast value 7 must behave like easeNone and return its input. Worked samples: bounce at 0.2
  // is 7.5625 * 0.04 = 0.3025, and elastic at 0.1 is 1 + 0.5 * 0.5 = 1.25.
  const Case cases[] = {
      {EaseType::easeNone, 0.3f, 0.3f},
      {static_cast<EaseType>(7), 0.3f, 0.3f},
      {EaseType::easeInOutSine, 0, 0},
      {EaseType::easeInOutSine, 0.25f, 0.14644662f},
      {EaseType::easeInOutSine, 0.5f, 0.5f},
      {EaseType::easeInOutSine, 1, 1},
      {EaseType::easeOutBounce, 0, 0},
      {EaseType::easeOutBounce, 0.2f, 0.3025f},
      {EaseType::easeOutBounce, 0.5f, 0.765625f},
      {EaseType::easeOutBounce, 0.8f, 0.94f},
      {EaseType::easeOutBounce, 1, 1},
      {EaseType::easeOutElastic, 0, 0},
      {EaseType::easeOutElastic, 0.1f, 1.25f},
      {EaseType::easeOutElastic, 0.5f, 1.015625f},
      {EaseType::easeOutElastic, 1, 1.00048828125f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EasingsHelper::EaseValue(c.x, c.ease), c.expected)
        << "ease " << static_cast<int>(c.ease) << " at " << c.x;
}

TEST(EasingsHelperTest, EndsAreExactWhereTheFormulasMakeThemSo) {
  EXPECT_EQ(EasingsHelper::easeOutElastic(1), 1.00048828125f) << "not special-cased to 1";
  EXPECT_EQ(EasingsHelper::easeOutElastic(0), 0.0f);
  EXPECT_EQ(EasingsHelper::easeOutBounce(1), 1.0f);
  float sineAtZero = EasingsHelper::EaseValue(0, EaseType::easeInOutSine);
  EXPECT_EQ(sineAtZero, 0.0f);
  // Negative zero compares equal to 0, so only the sign bit tells them apart.
  EXPECT_TRUE(std::signbit(sineAtZero)) << "a negative zero";
}

TEST(EasingsHelperTest, BounceSegmentsMeetAtTheirBounds) {
  // Just below and at each bound the two segments give nearly the same value: a wrong
  // bound or offset shows as a jump.
  for (float bound : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) {
    // The nearest float below the bound still falls in the earlier segment.
    float below = EasingsHelper::easeOutBounce(std::nextafter(bound, 0.0f));
    float at = EasingsHelper::easeOutBounce(bound);
    EXPECT_NEAR(below, at, 1e-5) << bound;
  }
  EXPECT_GT(EasingsHelper::easeOutBounce(1.5f), 3.0f) << "inputs outside [0, 1] are not clamped";
}

}  // namespace
