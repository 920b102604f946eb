/*
 * Checks how tweens end and how they are tied to their targets: by destruction, by a kill through
 * a handle or through the target, and by normal completion. Counting callbacks show which events a
 * tween reports on each of these ways. A small component with an alpha and a colour serves as the
 * target for fades, and a step lasts 1/60 s.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Something with the fields a fade or colour tween drives (as a canvas group or image has).
class Tinted : public Component {
 public:
  float alpha = 1;
  Color color{1, 1, 1, 1};
};

// The callbacks hold a pointer to this object, so it must outlive the tweens it watches. A copy
// receives no further counts, which makes copies usable as snapshots.
struct Counters {
  int updates = 0, completes = 0, kills = 0;
  Tween& Watch(Tween& t) {
    return t.OnUpdate([this] { ++updates; }).OnComplete([this] { ++completes; }).OnKill([this] { ++kills; });
  }
};

class TweenTargetTest : public EngineTest {};

TEST_F(TweenTargetTest, ATweenWhoseTargetIsDestroyedDiesQuietly) {
  GameObject* mover = GameObject::Create("Mover");
  GameObject* faded = GameObject::Create("Faded");
  GameObject* inSequence = GameObject::Create("InSequence");
  auto* tint = faded->AddComponent<Tinted>();
  Counters move, fade, sequence;
  Tween moveTween = Tweens::Move(mover->transform(), {1, 2, 3}, 1);
  move.Watch(moveTween);
  Tween fadeTween = Tweens::Fade(*tint, 0, 1);
  fade.Watch(fadeTween);
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::MoveX(inSequence->transform(), 5, 1));
  sequence.Watch(s);
  Step(10);
  Destroy(mover);
  Destroy(faded);
  Destroy(inSequence);
  // One step lets the tweens notice the loss before the counts are copied.
  Step();
  Counters before[] = {move, fade, sequence};
  // Twice the length of the tweens, so one that was still alive would have completed in this time.
  Step(120);
  Counters after[] = {move, fade, sequence};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(after[i].updates, before[i].updates) << i;
    EXPECT_EQ(after[i].completes, 0) << i;
    EXPECT_EQ(after[i].kills, 0) << i;
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_FALSE(moveTween.IsActive());
  // Dead handles stay safe.
  moveTween.SetEase(Ease::Linear).SetLoops(3).OnComplete([] {});
  moveTween.Kill(true);
  moveTween.Restart();
  // Adding to a dead sequence must not bring it back or fail.
  s.Append(Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1));
  EXPECT_EQ(moveTween.Duration(), 0);
}

TEST_F(TweenTargetTest, KillWithAndWithoutCompleting) {
  Transform& a = GameObject::Create("A")->transform();
  Transform& b = GameObject::Create("B")->transform();
  Counters ca, cb;
  Tween ta = Tweens::MoveX(a, 10, 1).SetEase(Ease::Linear);
  Tween tb = Tweens::MoveX(b, 10, 1).SetEase(Ease::Linear);
  ca.Watch(ta);
  cb.Watch(tb);
  Step(30);
  // A plain kill leaves x half way at 5 and reports no completion; with true the tween first jumps
  // to its end value and completes. Both report the kill once.
  ta.Kill();
  tb.Kill(true);
  EXPECT_NEAR(a.position().x, 5, 1e-3f);
  EXPECT_EQ(b.position().x, 10);
  EXPECT_EQ(ca.completes, 0);
  EXPECT_EQ(cb.completes, 1);
  EXPECT_EQ(ca.kills, 1);
  EXPECT_EQ(cb.kills, 1);
  Step(60);
  EXPECT_NEAR(a.position().x, 5, 1e-3f);
}

TEST_F(TweenTargetTest, KillingByTargetFindsTweensOnItsComponentsAndSequences) {
  GameObject* go = GameObject::Create("Go");
  GameObject* other = GameObject::Create("Other");
  auto* tint = go->AddComponent<Tinted>();
  Tweens::MoveX(go->transform(), 1, 1);
  Tweens::ToColor(*tint, Color{0, 0, 0, 0}, 1);
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Scale(go->transform(), 2.0f, 1));
  Tween survivor = Tweens::MoveX(other->transform(), 1, 1);
  EXPECT_TRUE(Tweens::IsTweening(*go));
  // The move, the colour tween and the sequence make three; the scale inside the sequence is not
  // counted separately.
  EXPECT_EQ(Tweens::Kill(*go), 3);
  EXPECT_FALSE(Tweens::IsTweening(*go));
  EXPECT_TRUE(survivor.IsActive());
  Step(30);
  // The kill came before the first step, so the values are still those from before the tweens.
  EXPECT_EQ(go->transform().position().x, 0);
  EXPECT_EQ(tint->color, (Color{1, 1, 1, 1}));
  EXPECT_GT(other->transform().position().x, 0);
}

TEST_F(TweenTargetTest, FadeAndColourFollowTheDefaultEase) {
  auto* tint = GameObject::Create("Tint")->AddComponent<Tinted>();
  // Starts from 0 because the component begins fully opaque and the fade would otherwise have
  // nothing to do.
  tint->alpha = 0;
  Tweens::Fade(*tint, 1, 0.5f);
  Tweens::ToColor(*tint, Color{0, 0.5f, 1, 1}, 0.5f);
  Step(15);
  // The default ease covers 0.75 of the way at half time, as OutQuad does. Red falls from 1 to
  // 0.25 and green from 1 to 1 - 0.5 * 0.75 = 0.625.
  EXPECT_NEAR(tint->alpha, 0.75f, 1e-3f);
  EXPECT_NEAR(tint->color.r, 0.25f, 1e-3f);
  EXPECT_NEAR(tint->color.g, 0.625f, 1e-3f);
  Step(15);
  EXPECT_EQ(tint->alpha, 1);
  EXPECT_EQ(tint->color, (Color{0, 0.5f, 1, 1}));
}

TEST_F(TweenTargetTest, AThrowingCallbackIsLoggedAndOtherTweensCarryOn) {
  LogCapture log;
  Transform& a = GameObject::Create("A")->transform();
  Transform& b = GameObject::Create("B")->transform();
  // Ends after 6 frames and the other tween after 12, so the exception falls while the second is
  // still running.
  Tweens::MoveX(a, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
  bool bDone = false;
  Tweens::MoveX(b, 1, 0.2f).OnComplete([&] { bDone = true; });
  Step(15);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_TRUE(bDone);
  // The tween whose callback threw is removed like any other.
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
