/*
 * Drives the interpolation coroutines frame by frame and checks which values arrive, in which
 * frame, and when the end callback runs. A Recorder stores each delivery with its frame number,
 * and the tests compare those with the frame in which the routine was started. The first value
 * comes inside the starting call and the later ones once per step. A frame lasts 1/64 s, as 0.25 s
 * takes 16 frames, and such steps add up without rounding error, so frames and many values are
 * compared exactly. Settings are shared with the running routine, so changing them midway is part
 * of what is tested.
 */
#include <cmath>

#include "ToolkitTest.h"

using namespace engine;
using Settings = CoroutineTemplate::Settings;

namespace {

class LerpCoroutineTest : public ToolkitTest {};

TEST_F(LerpCoroutineTest, RisesOncePerFrameAndDeliversTheEndValueOnceWhenTheScaledTimeIsReached) {
  struct Case {
    float timeScale;
    int framesToEnd;
  };
  for (Case c : {Case{1, kFps}, Case{0.5f, 2 * kFps}, Case{2, kFps / 2}}) {
    // Each case gets a new world, so the frame time is set again and the routine runs on a new
    // host instead of the fixture's.
    RestartWorld();
    driver().setDt(kDt);
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    Time::setTimeScale(c.timeScale);
    Recorder<float> r;
    uint64_t start = Frame();
    CoroutineTemplate::LerpCoroutine(h, 1.0, 0, 10, r.Action(), r.OnEnd());
    ASSERT_EQ(r.values.size(), 1u) << "the start value comes inside the starter";
    EXPECT_EQ(r.values[0].value, 0);
    EXPECT_EQ(r.values[0].frame, start);
    // The ten frames beyond the end would reveal any delivery after the final value.
    Step(c.framesToEnd + 10);

    // One value comes at the start and one in each frame up to the end. At half time scale, 1 s
    // takes 2 × kFps frames, giving 2 × kFps + 1 values.
    ASSERT_EQ(r.values.size(), static_cast<size_t>(c.framesToEnd + 1)) << "time scale " << c.timeScale;
    for (size_t i = 1; i < r.values.size(); ++i) {
      EXPECT_EQ(r.values[i].frame, start + i);
      EXPECT_GT(r.values[i].value, r.values[i - 1].value);
    }
    EXPECT_LT(r.values[r.values.size() - 2].value, 10);
    EXPECT_EQ(r.values.back().value, 10.0f);
    EXPECT_EQ(r.FramesOf(10), (std::vector<uint64_t>{start + c.framesToEnd}));
    EXPECT_EQ(r.ends, (std::vector<uint64_t>{start + c.framesToEnd})) << "onEnd in the frame of the end value";
    EXPECT_EQ(h->RunningCoroutineCount(), 0);
  }
}

TEST_F(LerpCoroutineTest, PingPongTurnsOnExactlyTheEndValueAndEndsOnExactlyTheStartValue) {
  Recorder<float> r;
  uint64_t start = Frame();
  CoroutineTemplate::LerpCoroutine(host, 1.0, 0, 10, r.Action(), r.OnEnd(), std::make_shared<Settings>(false, 0, true));
  Step(3 * kFps);

  // Both passes share the turning value. Delivering it once for each pass would make one value
  // more than 2 × kFps + 1.
  ASSERT_EQ(r.values.size(), static_cast<size_t>(2 * kFps + 1));
  EXPECT_EQ(r.FramesOf(10), (std::vector<uint64_t>{start + kFps}));
  for (size_t i = 1; i <= static_cast<size_t>(kFps); ++i) EXPECT_GT(r.values[i].value, r.values[i - 1].value);
  for (size_t i = kFps + 1; i < r.values.size(); ++i) EXPECT_LT(r.values[i].value, r.values[i - 1].value);
  EXPECT_EQ(r.values.back().value, 0.0f);
  EXPECT_EQ(r.values.back().frame, start + uint64_t{2} * kFps);
  EXPECT_EQ(r.ends, (std::vector<uint64_t>{start + uint64_t{2} * kFps}));
}

TEST_F(LerpCoroutineTest, DelayHoldsTheFirstPassAndMayDeliverTheStartValueBeforeIt) {
  struct Case {
    float delay;
    bool invokeOnceBeforeDelay;
    std::vector<uint64_t> zeroFrames;  // relative to the start
  };
  // A delay of 0.5 s is 32 frames, so the pass starts at frame 32, and an early delivery adds
  // frame 0. Zero, negative and NaN delays all count as no delay: the pass itself starts in frame
  // 0, and an early delivery would only double its first value.
  const Case cases[] = {
      {0.5f, true, {0, 32}}, {0.5f, false, {32}}, {0, true, {0}},  // no delay: no early delivery either
      {-1, true, {0}},       {NAN, true, {0}},
  };
  for (const Case& c : cases) {
    Recorder<float> r;
    uint64_t start = Frame();
    auto item = CoroutineTemplate::LerpCoroutine(host, 1.0, 0, 10, r.Action(), r.OnEnd(),
                                                 std::make_shared<Settings>(c.invokeOnceBeforeDelay, c.delay));
    Step(40);
    // The cases share one host, so the routine, which is still in its 64-frame pass, is stopped
    // before the next case starts.
    item->Stop();
    std::vector<uint64_t> zeros;
    for (uint64_t f : r.FramesOf(0)) zeros.push_back(f - start);
    EXPECT_EQ(zeros, c.zeroFrames) << "delay " << c.delay << " early " << c.invokeOnceBeforeDelay;
    if (!r.values.empty() && c.delay > 0) {
      EXPECT_EQ(r.values.back().frame - start, 40u) << "the pass runs after the delay";
    }
  }
}

TEST_F(LerpCoroutineTest, RepeatWaitsTheIntervalAfterEveryPassAndAClearedFlagEndsAfterTheCurrentCycle) {
  auto settings = std::make_shared<Settings>(false, 0, false, true, 0.2f);
  Recorder<float> r;
  uint64_t start = Frame();
  CoroutineTemplate::LerpCoroutine(host, 0.25f, 0, 1, r.Action(), r.OnEnd(), settings);
  Step(40);
  // A pass is 16 frames; 0.2 s is reached 13 frames after onEnd.
  std::vector<uint64_t> passStarts;
  for (uint64_t f : r.FramesOf(0)) passStarts.push_back(f - start);
  // 0.2 s is 12.8 frames and so is reached at the 13th: the first pass ends at 16 and the second
  // starts at 16 + 13 = 29.
  EXPECT_EQ(passStarts, (std::vector<uint64_t>{0, 29}));
  std::vector<uint64_t> ends;
  for (uint64_t f : r.ends) ends.push_back(f - start);
  EXPECT_EQ(ends, (std::vector<uint64_t>{16}));

  // At frame 40 the second pass is under way. It still runs to its end at 29 + 16 = 45, but the
  // third, due at 58, must not start.
  settings->repeat = false;  // read live by the running routine
  Step(100);
  ends.clear();
  for (uint64_t f : r.ends) ends.push_back(f - start);
  EXPECT_EQ(ends, (std::vector<uint64_t>{16, 45}));
  EXPECT_EQ(r.values.back().frame - start, 45u);
  EXPECT_EQ(host->RunningCoroutineCount(), 0);
}

TEST_F(LerpCoroutineTest, TheRoutineFinishesOnlyAfterTheIntervalOfItsLastCycle) {
  Recorder<float> r;
  auto item = CoroutineTemplate::LerpCoroutine(host, 0.25f, 0, 1, r.Action(), r.OnEnd(),
                                               std::make_shared<Settings>(false, 0, false, false, 0.5f));
  // The pass ends at frame 16 and the 0.5 s interval adds 32 frames, even without repetition. The
  // routine therefore still runs at frame 47 and is finished at 48, so the end callback does not
  // mean that the coroutine is over.
  Step(16);
  ASSERT_EQ(r.ends.size(), 1u);
  EXPECT_TRUE(item->Coroutine().IsRunning());
  Step(31);
  EXPECT_TRUE(item->Coroutine().IsRunning());
  Step();
  EXPECT_FALSE(item->Coroutine().IsRunning());
}

TEST_F(LerpCoroutineTest, ANonPositiveTimeDeliversTheFinalValueAndOnEndInsideTheStarter) {
  struct Case {
    float time;
    bool pingPong;
    float last;
  };
  // Without time to blend, only the value on which the motion would come to rest is delivered: the
  // target, or the start value for ping-pong. The turning point is skipped, and the end callback
  // still runs once.
  for (Case c : {Case{0, false, 10}, Case{0, true, 0}, Case{-1, false, 10}, Case{-1, true, 0}}) {
    Recorder<float> r;
    CoroutineTemplate::LerpCoroutine(host, c.time, 0, 10, r.Action(), r.OnEnd(),
                                     std::make_shared<Settings>(false, 0, c.pingPong));
    ASSERT_EQ(r.values.size(), 1u) << "time " << c.time << " ping-pong " << c.pingPong;
    EXPECT_EQ(r.values[0].value, c.last);
    EXPECT_EQ(r.ends.size(), 1u);
    Step(3);
    EXPECT_EQ(r.values.size(), 1u);
  }
}

TEST_F(LerpCoroutineTest, StoppingEndsTheRoutineWithoutAFurtherDeliveryOrOnEnd) {
  Recorder<float> r;
  auto item = CoroutineTemplate::LerpCoroutine(host, 1.0, 0, 10, r.Action(), r.OnEnd());
  Step(10);
  item->Stop();
  // The count is taken after the stop, so a value delivered by stopping itself is not ruled out
  // here, only later ones.
  size_t delivered = r.values.size();
  Step(100);
  EXPECT_EQ(r.values.size(), delivered);
  EXPECT_TRUE(r.ends.empty());
}

TEST_F(LerpCoroutineTest, TypedFormsBlendUnclampedAndEndOnTheTargetExactly) {
  // A curve that overshoots to 2 drives every form past its target.
  auto overshoot = std::make_shared<Settings>(false, 0, false, false, 0, AnimationCurve::Linear(0, 0, 1, 2));

  // The colour routine is given this curve. The three below pass no settings and blend along the
  // default straight line.
  Recorder<Color> colors;
  CoroutineTemplate::LerpCoroutine(host, 0.5f, Color{0, 0.5f, 1, 0}, Color{1, 1, 1, 1}, colors.Action(), {}, overshoot);
  Recorder<Vector2> v2;
  CoroutineTemplate::LerpCoroutine(host, 0.5f, Vector2(0, 0), Vector2(2, -4), v2.Action());
  Recorder<Vector3> v3;
  CoroutineTemplate::LerpCoroutine(host, 0.5f, Vector3(1, 2, 3), Vector3(3, 2, 1), v3.Action());
  Recorder<Quaternion> q;
  Quaternion turned = math::Euler(0, 90, 0);
  CoroutineTemplate::LerpCoroutine(host, 0.5f, math::Identity(), turned, q.Action());
  Step(16);  // half way
  // Half way, the curve gives 2 × 0.5 = 1, so the colour already equals its target while the
  // others are at their midpoints.
  EXPECT_EQ(colors.values.back().value, (Color{1, 1, 1, 1})) << "factor 1 at half way on the overshooting curve";
  EXPECT_EQ(v2.values.back().value, Vector2(1, -2));
  EXPECT_EQ(v3.values.back().value, Vector3(2, 2, 2));
  EXPECT_NEAR(math::Angle(q.values.back().value, math::Identity()), 45, 1e-3);
  Step(16);
  // At factor 2 red is 0 + 2 × 1 = 2 and green is 0.5 + 2 × 0.5 = 1.5. Blue starts on its target
  // and stays at 1.
  EXPECT_EQ(colors.values.back().value, (Color{2, 1.5f, 1, 2})) << "channels are not clamped";
  EXPECT_EQ(v2.values.back().value, Vector2(2, -4));
  EXPECT_EQ(v3.values.back().value, Vector3(3, 2, 1));
  EXPECT_NEAR(math::Angle(q.values.back().value, turned), 0, 1e-3);
}

TEST_F(LerpCoroutineTest, AProgressFormWithoutActionOnlyTimesTheOnEnd) {
  Recorder<float> r;
  CoroutineTemplate::LerpCoroutine(host, 0.5f, std::function<void(float)>{}, r.OnEnd());
  // 0.5 s is 32 frames, so one frame short of that the callback must still be waiting.
  Step(31);
  EXPECT_TRUE(r.ends.empty());
  Step();
  EXPECT_EQ(r.ends.size(), 1u);
}

TEST_F(LerpCoroutineTest, ProgressIsShapedByTheCurve) {
  Recorder<float> linear, eased;
  CoroutineTemplate::LerpCoroutine(host, 1.0f, linear.Action());
  CoroutineTemplate::LerpCoroutine(
      host, 1.0f, eased.Action(), {},
      std::make_shared<Settings>(false, 0, false, false, 0, CoroutineTemplate::EaseInOutCurve()));
  Step(16);
  EXPECT_EQ(linear.values.back().value, 0.25f);
  // The eased curve matches 3p² - 2p³: for p = 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_EQ(eased.values.back().value, 0.15625f);
}

TEST_F(LerpCoroutineTest, BuiltInCurvesHoldTheirEndsAndSettingsAlwaysHaveACurve) {
  struct Case {
    float p, linear, eased;
  };
  auto linear = CoroutineTemplate::LinearCurve();
  auto eased = CoroutineTemplate::EaseInOutCurve();
  // Inputs outside 0 to 1 give the value of the nearer end, so -1 yields 0 and 2 yields 1.
  for (Case c : {Case{-1, 0, 0}, Case{0, 0, 0}, Case{0.25f, 0.25f, 0.15625f}, Case{0.5f, 0.5f, 0.5f},
                 Case{0.75f, 0.75f, 0.84375f}, Case{1, 1, 1}, Case{2, 1, 1}}) {
    EXPECT_EQ(linear->Evaluate(c.p), c.linear) << c.p;
    EXPECT_EQ(eased->Evaluate(c.p), c.eased) << c.p;
  }
  EXPECT_NE(CoroutineTemplate::LinearCurve(), linear) << "a new curve each call";
  EXPECT_EQ(Settings().curve->Evaluate(0.25f), 0.25f);
  // The constructor replaces a null curve with the linear one. That holds for construction only; a
  // curve set to null afterwards stays null.
  EXPECT_EQ(Settings(false, 0, false, false, 0, nullptr).curve->Evaluate(0.25f), 0.25f);
}

TEST_F(LerpCoroutineTest, ASettingsRecordChangedWhileRunningActsFromTheNextStep) {
  auto settings = std::make_shared<Settings>();
  Recorder<float> r;
  CoroutineTemplate::LerpCoroutine(host, 1.0f, r.Action(), {}, settings);
  Step(16);
  EXPECT_EQ(r.values.back().value, 0.25f);
  settings->curve = CoroutineTemplate::EaseInOutCurve();
  Step(16);
  // Both curves give 0.5 at the midpoint, so this step cannot show the switch. At frame 48 the
  // eased curve gives 0.84375 where the linear one would give 0.75.
  EXPECT_EQ(r.values.back().value, 0.5f);
  Step(16);
  EXPECT_EQ(r.values.back().value, 0.84375f);
}

TEST_F(LerpCoroutineTest, CallerErrorsEndTheRoutineWithALoggedError) {
  LogCapture log;
  Recorder<float> r;
  // A typed form without action fails at its first delivery, inside the starter.
  CoroutineTemplate::LerpCoroutine(host, 1.0f, 0, 1, std::function<void(float)>{}, r.OnEnd());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(host->RunningCoroutineCount(), 0);

  // A curve cleared while running fails at the next step.
  auto settings = std::make_shared<Settings>();
  // The curve is still present for the first delivery inside the starter, so the routine gets
  // going and fails only when the next step evaluates it.
  CoroutineTemplate::LerpCoroutine(host, 1.0f, r.Action(), r.OnEnd(), settings);
  settings->curve = nullptr;
  Step();
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(host->RunningCoroutineCount(), 0);
  // A routine that ends through an error does not run its end callback. Both routines share this
  // recorder, so the check covers them both.
  EXPECT_TRUE(r.ends.empty());
}

TEST_F(LerpCoroutineTest, AFactoryRoutineWaitsToBeStarted) {
  Recorder<float> r;
  Routine routine = CoroutineTemplate::Base(0.25f, 0, 1, r.Action(), r.OnEnd());
  Step(5);
  EXPECT_TRUE(r.values.empty());
  // Base only builds the routine. Its time and its first delivery begin with this call, so the
  // five frames before it do not count towards the 0.25 s.
  host->StartCoroutine(routine);
  EXPECT_EQ(r.values.size(), 1u);
  Step(16);
  EXPECT_EQ(r.values.back().value, 1.0f);
  EXPECT_EQ(r.ends.size(), 1u);
}

}  // namespace
