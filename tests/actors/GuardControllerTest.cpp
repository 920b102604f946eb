/*
 * Drives the guard by placed positions, stick values and pointer presses, and checks where it
 * stands, where it looks and which body parts are shown. Limits from the lane, the finish, the
 * band around the VIP and a circle about the VIP correct its position even before the first touch,
 * while steering needs that touch. The steering tests therefore touch first, then put in a stick
 * of their own and compare single frames against the guard's speed and the VIP's pace.
 */
#include <glm/geometric.hpp>

#include "GuardLevelScenario.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the wrong one. A tolerance of 0 demands exactly equal
// values.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The level's tuning: lane ±4.5, band VIP z + 2.5 .. + 3, radius 1.3; VIP at the origin, finish at z 30.
TEST_F(GuardLevelScenario, TheConstraintsCorrectAPlacedGuardBeforeTheFirstTouch) {
  ASSERT_TRUE(LoadLevel());
  struct Case {
    const char* name;
    Vector3 placed;
    float downLimit;
    Vector3 expected;
  };
  const float r = 1.3f;
  // The offset (0.5, 1, 0.5) has length 1.2247. The push outwards is scaled in three dimensions
  // and then loses its height, so x and z end at 1.3 * 0.5 / 1.2247 = 0.53 and not on the circle's
  // edge at 0.92.
  const float slant = 1.0f / std::sqrt(1.5f);  // horizontal share of (0.5, 1, 0.5)
  // The circle cases lower the band to -3, or its bound at 2.5 would move the guard on after the
  // circle had placed it. On the VIP itself there is no direction to push in, and the guard stays.
  const Case cases[] = {
      {"right of the lane", {9, 0, 2.7f}, 2.5f, {4.5f, 0, 2.7f}},
      {"left of the lane", {-9, 0, 2.7f}, 2.5f, {-4.5f, 0, 2.7f}},
      {"behind the band", {1, 0, -4}, 2.5f, {1, 0, 2.5f}},
      {"past the finish, then ahead of the band", {1, 0, 50}, 2.5f, {1, 0, 3}},
      {"inside the circle, level with the VIP", {0.5f, 0, 0.5f}, -3, {r * 0.70710678f, 0, r * 0.70710678f}},
      {"inside the circle, above the VIP", {0.5f, 1, 0.5f}, -3, {r * 0.5f * slant, 0, r * 0.5f * slant}},
      {"on the VIP", {0, 0, 0}, -3, {0, 0, 0}},
  };
  GuardController& g = guard();
  for (const Case& c : cases) {
    g.downLimit = c.downLimit;
    g.transform().setPosition(c.placed);
    Step();
    ExpectNear(g.transform().position(), c.expected, 1e-4f, c.name);
  }
  Vector3 settled = g.transform().position();
  Step(30);
  ExpectNear(g.transform().position(), settled, 0, "no steering before the first touch");
}

TEST_F(GuardLevelScenario, TheStickSteersTheGuardAndTurnsIt) {
  ASSERT_TRUE(LoadLevel());
  Touch();
  GuardController& g = guard();
  FreeGuard();
  g.stick = &HandStick();
  const float dt = 1.0f / 60, speed = g.speed, pace = g.vipSpeed;
  ASSERT_GT(speed, 0);
  ASSERT_GT(pace, 0);
  struct Case {
    const char* name;
    float h, v;
    Vector3 step;  // per frame
    Vector3 facing;
  };
  // Only forward deflection gains the VIP's pace; back and sideways use the guard's own speed. The
  // facing ignores how far the stick is pushed, so 0.11 turns the guard as fully as 1.
  const Case cases[] = {
      {"full right", 1, 0, {speed * dt, 0, 0}, {1, 0, 0}},
      {"full forward adds the VIP's pace", 0, 1, {0, 0, (speed + pace) * dt}, {0, 0, 1}},
      {"full back", 0, -1, {0, 0, -speed * dt}, {0, 0, -1}},
      {"forward left", -0.6f, 0.8f, {-0.6f * speed * dt, 0, 0.8f * (speed + pace) * dt}, {-0.6f, 0, 0.8f}},
      {"just over the dead band", 0.11f, 0, {0.11f * speed * dt, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Deflect(c.h, c.v);
    Step(10);  // past the 0.15 s turns started while the stick was idle
    // Put back after the turning frames, so that the next frame's step is measured from a known
    // point.
    g.transform().setPosition({0, 0, 5});
    Step();
    ExpectNear(g.transform().position() - Vector3(0, 0, 5), c.step, 1e-4f, c.name);
    // It looks at a far point, not along a direction: nearly, not exactly, the stick's way.
    ExpectNear(g.transform().forward(), glm::normalize(c.facing), 0.01f, c.name);
  }
}

TEST_F(GuardLevelScenario, AnIdleStickWalksAtTheVipsPaceAndTurnsForward) {
  ASSERT_TRUE(LoadLevel());
  Touch();
  GuardController& g = guard();
  FreeGuard();
  g.stick = &HandStick();
  // 0.1 on both axes is still idle although its length is 0.141, so the dead band is tested on
  // each axis and not on the length.
  for (Vector2 idle : {Vector2(0, 0), Vector2(0.1f, 0.1f), Vector2(-0.1f, -0.1f)}) {
    g.transform().setPosition({0, 0, 5});
    // Starts a quarter turn away, so that facing forward has to come from the idle stick.
    g.transform().setEulerAngles({0, 90, 0});
    Deflect(idle.x, idle.y);
    Step();
    ExpectNear(g.transform().position(), {0, 0, 5 + g.vipSpeed / 60}, 1e-4f, "idle step");
    // With the frame before, that makes 13 frames or 0.217 s, enough for the whole turn.
    Step(12);
    ExpectNear(g.transform().forward(), {0, 0, 1}, 0.02f, "faces forward within 0.15 s");
  }
}

TEST_F(GuardLevelScenario, ASidewaysGuardIsCarriedOnlyByTheLowerBandBound) {
  ASSERT_TRUE(LoadLevel());
  Touch();
  GuardController& g = guard();
  // Puts the bound 2 behind the VIP, so the guard has some way to fall back before it is carried
  // along.
  g.downLimit = -2;
  g.stick = &HandStick();
  Deflect(1, 0);
  float z = g.transform().position().z;
  Step(10);
  // A stick held sideways adds none of the VIP's pace, so z must not change at all until the bound
  // reaches the guard.
  EXPECT_FLOAT_EQ(g.transform().position().z, z) << "the VIP has not caught up yet";
  Step(120);
  EXPECT_NEAR(g.transform().position().z, vip().transform().position().z - 2, 1e-4f);
  EXPECT_FLOAT_EQ(g.transform().position().x, g.rightLimit);
}

TEST_F(GuardLevelScenario, TheLowerBandBoundWinsOverTheFinishLine) {
  ASSERT_TRUE(LoadLevel());
  guard().downLimit = 2.5f;                   // a band that keeps the guard ahead of the VIP
  vip().transform().setPosition({0, 0, 26});  // bound 28.5 lies past finish z - 2.5 = 27.5
  Step(3);
  // The finish alone would hold the guard at 27.5. Ending at 28.5 shows that the band's lower
  // bound has the last word.
  EXPECT_FLOAT_EQ(guard().transform().position().z, 28.5f);
}

TEST_F(GuardLevelScenario, TheBodySwapsWithTheGameAndThePointer) {
  ASSERT_TRUE(LoadLevel());
  GuardController& g = guard();
  ASSERT_EQ(g.animTorsoRenders.size(), 1u);
  ASSERT_EQ(g.ragdollTorsRenders.size(), 1u);
  GameObject& animTorso = *g.animTorsoRenders[0];
  GameObject& ragdoll = *g.ragdollTorsRenders[0];
  Transform& guardT = g.transform();
  // Names the active parts in a fixed order, each but the last followed by a space, so one string
  // comparison also catches a part that should be hidden.
  auto visible = [&] {
    return std::string(animTorso.activeInHierarchy() ? "anim " : "") + (ragdoll.activeInHierarchy() ? "ragdoll " : "") +
           (g.animLegsVariant->activeInHierarchy() ? "legs " : "") +
           (g.animLevelEndVariant->activeInHierarchy() ? "end" : "");
  };
  EXPECT_EQ(visible(), "anim legs ");
  EXPECT_TRUE(g.ragdollTorso->transform().IsChildOf(guardT));

  driver().PointerDown({540, 960});
  Step();
  EXPECT_EQ(visible(), "ragdoll legs ");
  EXPECT_EQ(g.ragdollTorso->transform().parent(), nullptr) << "detached at game start";
  Animator* legs = g.animLegsVariant->GetComponent<Animator>();
  EXPECT_EQ(legs->TargetStateName(), "Run");
  driver().PointerUp({540, 960});
  Step();
  EXPECT_EQ(visible(), "anim legs ");
  driver().PointerDown({540, 960});
  Step();
  EXPECT_EQ(visible(), "ragdoll legs ");
  Step(90);
  // The joint trails a moving guard a little; a broken one leaves the torso metres behind.
  EXPECT_LT(glm::distance(g.ragdollTorso->transform().position(), guardT.position() + Vector3(0, 0.95f, 0)), 0.5f)
      << "the detached torso is held at the guard's hips";

  GameC::Instance->LevelEnd(false);
  // Checked before any frame runs: the swap to the end body happens inside LevelEnd, while the
  // pointer is still down.
  EXPECT_EQ(visible(), "end");
  Step();
  EXPECT_EQ(g.animLevelEndVariant->GetComponent<Animator>()->TargetStateName(), "Sad");
  Vector3 at = guardT.position();
  // During play, a release brings the animated torso back; after the end it must change nothing.
  driver().PointerUp({540, 960});
  Step(30);
  EXPECT_EQ(visible(), "end") << "no more steering or swapping after the end";
  EXPECT_FLOAT_EQ(guardT.position().x, at.x);
}

}  // namespace
