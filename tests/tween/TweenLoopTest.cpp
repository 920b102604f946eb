/*
 * Checks how tweens repeat and how sequences arrange and drive their children. Cases build a tween
 * or sequence, step to chosen frames and compare the transform with values worked out from the
 * timeline. Frames last 1/60 s here, so 60 steps are one second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TweenLoopTest : public EngineTest {
 protected:
  Transform& MakeTransform() { return GameObject::Create("Target")->transform(); }
};

struct LoopCase {
  LoopType type;
  // One loop is over and the second is a quarter through. Restart gives 2.5, Yoyo runs back to 10
  // - 2.5 = 7.5, and Incremental builds on the first end with 10 + 2.5 = 12.5.
  float at1_25s;  // x of a linear 0 -> 10 over 1 s, two loops
  float atEnd;
};

TEST_F(TweenLoopTest, TwoLoopsOfEachType) {
  const LoopCase cases[] = {
      {LoopType::Restart, 2.5f, 10},
      {LoopType::Yoyo, 7.5f, 0},
      {LoopType::Incremental, 12.5f, 20},
  };
  for (const LoopCase& c : cases) {
    // A fresh object for each case, so that every tween starts from x = 0.
    Transform& t = MakeTransform();
    int steps = 0, completions = 0;
    Tweens::MoveX(t, 10, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      ++completions;
    });
    Step(75);
    EXPECT_NEAR(t.position().x, c.at1_25s, 1e-3f) << static_cast<int>(c.type);
    EXPECT_EQ(steps, 1);
    Step(45);
    EXPECT_NEAR(t.position().x, c.atEnd, 1e-4f) << static_cast<int>(c.type);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenLoopTest, EndlessPingPongOfLocalEulerAngles) {
  // A projector swinging its local x angle from 10 to 40 and back, 2 s a leg.
  Transform& t = MakeTransform();
  t.setLocalEulerAngles({10, 30, 0});
  // A leg is 120 frames. Frame 600 ends the fifth leg, an outward one, so x is 40 again, and frame
  // 660 is half way back at 25.
  Tweens::LocalRotate(t, {40, 30, 0}, 2).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  const std::pair<int, float> samples[] = {{60, 25}, {120, 40}, {180, 25}, {240, 10}, {600, 40}, {660, 25}};
  int frame = 0;
  for (auto [at, x] : samples) {
    // The samples are absolute frames, so just the difference from the last one is stepped.
    Step(at - frame);
    frame = at;
    Vector3 e = t.localEulerAngles();
    EXPECT_NEAR(e.x, x, 0.05f) << "frame " << at;
    EXPECT_NEAR(e.y, 30, 0.05f) << "frame " << at;
  }
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenLoopTest, SequenceLaysTweensOutAppendJoinIntervalAndCallback) {
  Transform& t = MakeTransform();
  std::vector<std::string> events;
  Sequence s = Tweens::NewSequence();
  // The timeline: the first move fills 0 to 1 s with the scale joined at its start, the second
  // move 1 to 2 s, and the interval 2 to 2.5 s. The callback sits at the very end and adds no
  // time.
  s.Append(Tweens::MoveX(t, 10, 1).SetEase(Ease::Linear))
      .Join(Tweens::Scale(t, 3.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::MoveX(t, 0, 1).SetEase(Ease::Linear).OnStart([&] { events.push_back("second"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { events.push_back("callback"); });
  s.OnComplete([&] { events.push_back("complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  Step(30);
  EXPECT_NEAR(t.position().x, 5, 1e-3f);
  EXPECT_NEAR(t.localScale().x, 3, 1e-4f);
  Step(60);  // 1.5 s: the second move started from where the first ended
  EXPECT_NEAR(t.position().x, 5, 1e-3f);
  EXPECT_EQ(events, std::vector<std::string>{"second"});
  Step(30);  // 2 s: interval
  EXPECT_NEAR(t.position().x, 0, 1e-4f);
  EXPECT_EQ(events.size(), 1u);
  // Reaches 2.5 s, where the callback at the end runs before the completion of the sequence.
  Step(30);
  EXPECT_EQ(events, (std::vector<std::string>{"second", "callback", "complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenLoopTest, NestedTweensAreDrivenOnlyByTheirSequence) {
  Transform& t = MakeTransform();
  Tween inner = Tweens::MoveX(t, 10, 1).SetEase(Ease::Linear);
  Sequence s = Tweens::NewSequence();
  s.AppendInterval(0.5f).Append(inner);
  inner.Kill();   // ignored: the sequence owns it now
  inner.Pause();  // ignored too
  Step(60);
  // One second less the 0.5 s interval leaves the move half done. Had Kill or Pause taken effect,
  // x would still be 0.
  EXPECT_NEAR(t.position().x, 5, 1e-3f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  // Killing with completion carries the child to its end value and retires both handles.
  s.Kill(true);
  EXPECT_EQ(t.position().x, 10);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenLoopTest, EndlessRestartingSequenceOfABlendableTurn) {
  // One full turn about y every 4 s, for ever.
  Transform& t = MakeTransform();
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::BlendableRotateBy(t, {0, 360, 0}, 4).SetRelative().SetEase(Ease::Linear));
  s.SetLoops(-1, LoopType::Restart);
  // A turn lasts 240 frames. Frame 300 is 60 frames into the second turn and frame 1260 is 60 into
  // the sixth, so both show 90.
  const std::pair<int, float> samples[] = {{60, 90}, {180, 270}, {300, 90}, {420, 270}, {1260, 90}};
  int frame = 0;
  for (auto [at, yaw] : samples) {
    Step(at - frame);
    frame = at;
    EXPECT_NEAR(t.eulerAngles().y, yaw, 0.1f) << "frame " << at;
    EXPECT_NEAR(t.eulerAngles().x, 0, 0.1f);
  }
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(TweenLoopTest, YoyoSequencePlaysItsChildrenBackwards) {
  Transform& t = MakeTransform();
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::MoveX(t, 10, 1).SetEase(Ease::Linear)).Append(Tweens::MoveY(t, 4, 1).SetEase(Ease::Linear));
  s.SetLoops(2, LoopType::Yoyo);
  // The forward pass ends at 2 s. Going back, the y move is undone first, so x has not left 10
  // yet.
  Step(150);  // 2.5 s: half way back through the y move
  EXPECT_NEAR(t.position().x, 10, 1e-3f);
  EXPECT_NEAR(t.position().y, 2, 1e-3f);
  Step(90);
  EXPECT_NEAR(t.position().x, 0, 1e-3f);
  EXPECT_NEAR(t.position().y, 0, 1e-3f);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
