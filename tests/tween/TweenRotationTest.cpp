/*
 * Checks which way rotation tweens turn and where they end. Orientations are mostly compared by
 * the angle between them, so 0 and 360 degrees count as the same. Steps are 1/60 s, so the
 * one-second turns are looked at after 30 and 60 frames.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TweenRotationTest : public EngineTest {};

struct RotateCase {
  const char* name;
  float startYaw;
  Vector3 value;
  RotateMode mode;
  bool relative;
  // Needed because the end alone does not show the way taken: from 10 to 350 passes 0 on the short
  // way and 180 on the long one.
  float halfwayYaw;
  float endYaw;
};

TEST_F(TweenRotationTest, RotateModes) {
  // The relative case aims at 90 + 540 = 630. Half way is 90 + 270 = 360, the same as 0, and the
  // end is 630 - 360 = 270.
  const RotateCase cases[] = {
      {"shortest way through 0", 10, {0, 350, 0}, RotateMode::Fast, false, 0, 350},
      {"shortest way ignores a full turn", 0, {0, 360, 0}, RotateMode::Fast, false, 0, 0},
      {"beyond 360 makes the full turn", 0, {0, 360, 0}, RotateMode::FastBeyond360, false, 180, 0},
      {"beyond 360 goes the long way", 10, {0, 350, 0}, RotateMode::FastBeyond360, false, 180, 350},
      {"relative beyond 360", 90, {0, 540, 0}, RotateMode::FastBeyond360, true, 0, 270},
      {"local axis add", 90, {0, 180, 0}, RotateMode::LocalAxisAdd, false, 180, 270},
      {"world axis add", 90, {0, -90, 0}, RotateMode::WorldAxisAdd, false, 45, 0},
  };
  for (const RotateCase& c : cases) {
    Transform& t = GameObject::Create(c.name)->transform();
    t.setEulerAngles({0, c.startYaw, 0});
    Tween tween = Tweens::Rotate(t, c.value, 1, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
    Step(30);
    EXPECT_LT(math::Angle(t.rotation(), math::Euler(0, c.halfwayYaw, 0)), 0.05f) << c.name;
    Step(30);
    EXPECT_LT(math::Angle(t.rotation(), math::Euler(0, c.endYaw, 0)), 0.05f) << c.name;
    EXPECT_FALSE(tween.IsActive()) << c.name;
  }
}

TEST_F(TweenRotationTest, LookAtTurnsTheShortestWayToAPointFixedAtTheStart) {
  // The guard's idle turn: 0.15 s, linear, towards a point far ahead.
  Transform& t = GameObject::Create("Guard")->transform();
  t.setPosition({3, 0, 0});
  t.setEulerAngles({0, 90, 0});
  Tweens::LookAt(t, {0, 0, 10000}, 0.15f).SetEase(Ease::Linear);
  Step(4);
  // 0.15 s is 9 frames, so after 4 of them the yaw has gone from 90 to about 50.
  EXPECT_NEAR(t.eulerAngles().y, 90 - 90 * 4 / 9.0f, 0.1f);
  t.setPosition({-50, 0, 0});  // moving does not change the aim chosen at the start
  Step(5);
  // The aim still runs from (3, 0, 0). Taken from the new position it would be about 0.3 degrees
  // off, well beyond the tolerance.
  EXPECT_LT(math::Angle(t.rotation(), math::LookRotation(Vector3(-3, 0, 10000))), 0.01f);
}

TEST_F(TweenRotationTest, ChildLocalRotationKeepsTheParentOutOfIt) {
  Transform& parent = GameObject::Create("Parent")->transform();
  Transform& child = GameObject::Create("Child")->transform();
  child.SetParent(&parent, false);
  parent.setEulerAngles({0, 90, 0});
  Tweens::LocalRotate(child, {0, 0, 60}, 0.5f).SetEase(Ease::Linear);
  Step(30);
  EXPECT_LT(math::Angle(child.localRotation(), math::Euler(0, 0, 60)), 0.01f);
  // The parent's yaw of 90 and the child's own roll of 60 combine in world space.
  EXPECT_LT(math::Angle(child.rotation(), math::Euler(0, 90, 60)), 0.01f);
}

TEST_F(TweenRotationTest, BlendableTurnsAddUp) {
  Transform& t = GameObject::Create("Spinner")->transform();
  Tweens::BlendableRotateBy(t, {0, 90, 0}, 1).SetEase(Ease::Linear);
  Tweens::BlendableRotateBy(t, {0, 45, 0}, 0.5f).SetEase(Ease::InQuad);
  Step(60);
  // Each tween adds its own share instead of writing an absolute angle, so 90 and 45 sum to 135
  // although their lengths and eases differ.
  EXPECT_NEAR(t.eulerAngles().y, 135, 0.05f);
}

}  // namespace
