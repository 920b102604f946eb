/*
 * Checks when tweens start, move and finish by stepping a test world frame by frame and comparing
 * positions with hand-worked values. The tests make tweens on fresh transforms through Tweens,
 * call Step to run frames, then read the position, callback counters or tween handle. The
 * arithmetic rests on 60 frames making one second, so the step counts and the expected values must
 * change together. Tweens are made either before a step or from a FrameHooks callback, which fixes
 * the point in the frame where their clock starts.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"
#include "tween/FrameHooks.h"

using namespace engine;

namespace {

class TweenTimingTest : public EngineTest {
 protected:
  Transform& MakeTransform(Vector3 position = {}) {
    GameObject* go = GameObject::Create("Target");
    go->transform().setPosition(position);
    return go->transform();
  }
  // Turns a frame count into seconds, e.g. Frames(30) is 0.5; for a linear one-second tween from 0
  // to 1 this is also the expected position.
  static float Frames(int n) { return static_cast<float>(n) / 60.0f; }
};

TEST_F(TweenTimingTest, DefaultEaseIsOutQuadAndATweenMadeInAFrameStartsThereAtZero) {
  Transform& t = MakeTransform();
  auto* hooks = GameObject::Create("Hooks")->AddComponent<FrameHooks>();
  int completions = 0;
  uint64_t completedInFrame = 0;
  hooks->onUpdate = [&] {
    Tweens::MoveX(t, 10, 1).OnComplete([&] {
      ++completions;
      completedInFrame = Time::frameCount();
    });
    // Clearing the hook keeps it to one tween; otherwise each later Update would make another and
    // upset the completion count.
    hooks->onUpdate = nullptr;
  };
  Step();  // made in this frame's Update: its clock starts here
  uint64_t madeInFrame = Time::frameCount();
  EXPECT_EQ(t.position().x, 0);
  Step();
  EXPECT_NEAR(t.position().x, 10 * EaseValue(Ease::OutQuad, Frames(1)), 1e-4f);
  Step(29);
  EXPECT_NEAR(t.position().x, 7.5f, 1e-3f);  // 0.5 s after it was made: OutQuad(0.5) = 0.75
  Step(29);
  EXPECT_NEAR(t.position().x, 10 * EaseValue(Ease::OutQuad, Frames(59)), 1e-3f);
  EXPECT_EQ(completions, 0);
  Step();
  EXPECT_EQ(t.position().x, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completedInFrame, madeInFrame + 60);  // exactly 1 s after the frame it was made in
  Step(10);
  EXPECT_EQ(completions, 1);
  // Auto-kill was left at its default, so the finished tween no longer counts as active.
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTimingTest, TweensMadeAfterTheTweenPhaseFirstMoveNextFrame) {
  Transform& late = MakeTransform();
  Transform& chained = MakeTransform();
  auto* hooks = GameObject::Create("Hooks")->AddComponent<FrameHooks>();
  // LateUpdate runs after the tween phase, so this tween has missed its first chance to move and
  // is still at 0 after the first step.
  hooks->onLateUpdate = [&] {
    Tweens::MoveX(late, 1, 1).SetEase(Ease::Linear);
    hooks->onLateUpdate = nullptr;
  };
  // A zero-length tween completes in the first phase; the one its callback makes waits for the next.
  Tweens::MoveX(chained, 0, 0).OnComplete([&] { Tweens::MoveX(chained, 1, 1).SetEase(Ease::Linear); });
  Step();
  EXPECT_EQ(late.position().x, 0);
  EXPECT_EQ(chained.position().x, 0);
  Step();
  EXPECT_NEAR(late.position().x, Frames(1), 1e-6f);
  EXPECT_NEAR(chained.position().x, Frames(1), 1e-6f);
}

TEST_F(TweenTimingTest, DelayWaitsAndStartValuesAreReadWhenItEnds) {
  // The delay is 30 frames. After 10 + 19 = 29 of them nothing has started; at frame 45 the tween
  // is 0.25 s into its 0.5 s, so x is 4 + (10 - 4) * 0.5 = 7.
  Transform& t = MakeTransform();
  int starts = 0;
  Tweens::MoveX(t, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
  Step(10);
  t.setPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  Step(19);
  EXPECT_EQ(t.position().x, 4);
  EXPECT_EQ(starts, 0);
  Step(16);  // 0.5 s delay + 0.25 s
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(t.position().x, 7, 1e-3f);
  Step(15);
  EXPECT_EQ(t.position().x, 10);
}

TEST_F(TweenTimingTest, RelativeAndSpeedBased) {
  Transform& relative = MakeTransform({2, 5, 0});
  Transform& bySpeed = MakeTransform();
  // The 3 is added to the start value, so x ends at 2 + 3 = 5.
  Tweens::MoveX(relative, 3, 0.5f).SetRelative();
  // 10 units at 5 units per second: 2 s.
  Tween speed = Tweens::MoveX(bySpeed, 10, 5).SetSpeedBased().SetEase(Ease::Linear);
  Step(60);
  EXPECT_EQ(relative.position(), Vector3(5, 5, 0));  // one axis only: y stays
  EXPECT_NEAR(bySpeed.position().x, 5, 1e-3f);
  Step(60);
  EXPECT_EQ(bySpeed.position().x, 10);
  EXPECT_FALSE(speed.IsActive());
}

TEST_F(TweenTimingTest, IndependentUpdateIgnoresTheTimeScale) {
  Transform& scaled = MakeTransform();
  Transform& independent = MakeTransform();
  Tweens::MoveX(scaled, 1, 1).SetEase(Ease::Linear);
  Tweens::MoveX(independent, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  Time::setTimeScale(0);
  Step(30);
  EXPECT_EQ(scaled.position().x, 0);
  EXPECT_NEAR(independent.position().x, 0.5f, 1e-3f);
  // At scale 2, 15 frames give the scaled tween 15 / 60 * 2 = 0.5 s; the frames at scale 0 gave it
  // nothing.
  Time::setTimeScale(2);
  Step(15);
  EXPECT_NEAR(scaled.position().x, 0.5f, 1e-3f);
}

TEST_F(TweenTimingTest, PausePlayRestartAndHandleState) {
  Transform& t = MakeTransform();
  Tween tween = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear);
  Step(30);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  Step(30);
  EXPECT_NEAR(t.position().x, 0.5f, 1e-3f);
  tween.Play();
  // The 30 paused frames do not count: 30 + 15 played frames make 0.75 s.
  Step(15);
  EXPECT_NEAR(t.position().x, 0.75f, 1e-3f);
  tween.Restart();
  // Read without a step in between, so Restart itself must write the start value.
  EXPECT_EQ(t.position().x, 0);  // back to the start value read at first
  Step(60);
  EXPECT_EQ(t.position().x, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTimingTest, AutoKillOffKeepsACompletedTweenForARestart) {
  Transform& t = MakeTransform();
  Tween tween = Tweens::MoveX(t, 1, 0.5f).SetAutoKill(false);
  // 40 frames go past the 30 that the tween lasts, so it has completed but its handle stays
  // usable.
  Step(40);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  tween.Restart();
  Step(15);
  EXPECT_GT(t.position().x, 0);
  EXPECT_LT(t.position().x, 1);
}

}  // namespace
