/*
 * Checks when the waiting and repeating helpers of CoroutineTemplate call back, counted in frames
 * from the moment a routine is started. The fixture hands out callbacks that write the current
 * frame, and for repeats the index, into shared lists, and the cases compare those lists with
 * hand-counted frames. A wait ends on the first frame at which its time has fully passed, so 0.5 s
 * takes 32 frames and 0.51 s takes 33. The later cases cover empty callbacks, and stopping,
 * copying and losing the host of a running item.
 */
#include <string>

#include "ToolkitTest.h"

using namespace engine;

namespace {

// The callbacks capture `this` and append to the lists below, so a case that starts several
// routines has to clear the lists between them.
class TimingHelpersTest : public ToolkitTest {
 protected:
  // Frames relative to `start`.
  static std::vector<uint64_t> Since(uint64_t start, const std::vector<uint64_t>& frames) {
    // The values are unsigned, so `start` must be read before the routine is started; a call
    // inside the starter then gives 0.
    std::vector<uint64_t> relative;
    relative.reserve(frames.size());
    for (uint64_t f : frames) relative.push_back(f - start);
    return relative;
  }
  std::vector<uint64_t> calls;
  std::vector<int> indices;
  std::vector<uint64_t> ends;
  std::function<void(int)> Indexed() {
    return [this](int i) {
      indices.push_back(i);
      calls.push_back(Frame());
    };
  }
  std::function<void()> Call() {
    return [this] { calls.push_back(Frame()); };
  }
  std::function<void()> End() {
    return [this] { ends.push_back(Frame()); };
  }
};

TEST_F(TimingHelpersTest, WaitAndDoAndDoAfterNextFrameNeverRunInsideTheStarter) {
  struct Case {
    const char* name;
    std::function<CoroutineTemplate::Item(Behaviour*, std::function<void()>)> start;
    uint64_t frame;
  };
  // A wait of zero or less still costs one frame. 0.51 s is 32.64 frames, which rounds up to 33.
  const Case cases[] = {
      {"next frame", [](Behaviour* h, auto a) { return CoroutineTemplate::DoAfterNextFrameCoroutine(h, a); }, 1},
      {"wait 0", [](Behaviour* h, auto a) { return CoroutineTemplate::WaitAndDoCoroutine(h, 0, a); }, 1},
      {"wait -1", [](Behaviour* h, auto a) { return CoroutineTemplate::WaitAndDoCoroutine(h, -1, a); }, 1},
      {"wait 0.5", [](Behaviour* h, auto a) { return CoroutineTemplate::WaitAndDoCoroutine(h, 0.5f, a); }, 32},
      {"wait 0.51", [](Behaviour* h, auto a) { return CoroutineTemplate::WaitAndDoCoroutine(h, 0.51f, a); }, 33},
  };
  for (const Case& c : cases) {
    calls.clear();
    uint64_t start = Frame();
    c.start(host, Call());
    // Checked before any step, so a call made inside the starter would show up here.
    EXPECT_TRUE(calls.empty()) << c.name;
    Step(40);
    EXPECT_EQ(Since(start, calls), (std::vector<uint64_t>{c.frame})) << c.name;
  }
}

TEST_F(TimingHelpersTest, WaitsUseScaledTimeAndAZeroTimeScaleHoldsThem) {
  Time::setTimeScale(0);
  CoroutineTemplate::WaitAndDoCoroutine(host, 0.25f, Call());
  Step(100);
  EXPECT_TRUE(calls.empty());
  Time::setTimeScale(2);
  // Counting starts here because the 100 frames before added nothing to the wait. At scale 2 a
  // frame is worth 1/32 s, so 0.25 s takes 8 frames.
  uint64_t resumed = Frame();
  Step(8);
  EXPECT_EQ(Since(resumed, calls), (std::vector<uint64_t>{8}));
}

TEST_F(TimingHelpersTest, CountedRepeatWithAFixedIntervalWaitsBeforeEachCall) {
  uint64_t start = Frame();
  // Three waits of 32 frames, each followed by its call. Nothing follows the third call, so onEnd
  // comes in the same frame, 96.
  CoroutineTemplate::RepeatCoroutine(host, 3, 0.5, Indexed(), End());
  EXPECT_TRUE(calls.empty());
  Step(200);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Since(start, calls), (std::vector<uint64_t>{32, 64, 96}));
  EXPECT_EQ(Since(start, ends), (std::vector<uint64_t>{96})) << "onEnd with the last call";
  EXPECT_EQ(host->RunningCoroutineCount(), 0);
}

TEST_F(TimingHelpersTest, CountedRepeatWithARandomIntervalCallsBeforeEachWait) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Random::InitState(seed);
    calls.clear();
    indices.clear();
    ends.clear();
    // Here the order is call, wait, call, wait, call, wait, onEnd, so the third wait lies between
    // the last call and the end.
    CoroutineTemplate::RepeatCoroutine(host, 3, Vector2(0.2f, 0.4f), Indexed(), End());
    ASSERT_EQ(indices, (std::vector<int>{0})) << "the first call comes inside the starter";
    Step(200);
    ASSERT_EQ(indices, (std::vector<int>{0, 1, 2}));
    // An ASSERT, because ends[0] is read below and must exist.
    ASSERT_EQ(ends.size(), 1u);
    std::vector<uint64_t> marks = calls;
    // With the end added there are four marks and so three gaps, one for each wait.
    marks.push_back(ends[0]);
    for (size_t i = 1; i < marks.size(); ++i) {
      // 0.2 s and 0.4 s are 12.8 and 25.6 frames: a wait ends 13 to 26 frames later.
      uint64_t gap = marks[i] - marks[i - 1];
      EXPECT_GE(gap, 13u) << "seed " << seed;
      EXPECT_LE(gap, 26u) << "seed " << seed;
    }
  }
}

// Both forms finish at once for a count of zero or less, so each pass of the loop collects two
// ends before the first step and none after it.
TEST_F(TimingHelpersTest, NoRepetitionsRunOnEndInsideTheStarterAndNeverTheAction) {
  for (int repetitions : {0, -3}) {
    ends.clear();
    CoroutineTemplate::RepeatCoroutine(host, repetitions, 1.0f, Indexed(), End());
    CoroutineTemplate::RepeatCoroutine(host, repetitions, Vector2(1, 2), Indexed(), End());
    EXPECT_EQ(ends.size(), 2u) << repetitions;
    Step(200);
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(ends.size(), 2u);
  }
}

TEST_F(TimingHelpersTest, EndlessRepeatsCallAtOnceThenAfterEachWaitUntilStopped) {
  uint64_t start = Frame();
  // The handle is kept because an endless repeat has no count to end it; here Stop does.
  auto fixed = CoroutineTemplate::RepeatCoroutine(host, 1.0f, Indexed());
  EXPECT_EQ(indices, (std::vector<int>{0}));
  Step(3 * kFps);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Since(start, calls), (std::vector<uint64_t>{0, 64, 128, 192}));
  fixed->Stop();
  Step(3 * kFps);
  EXPECT_EQ(indices.size(), 4u) << "no index after Stop";

  std::vector<int> random;
  auto drawn = CoroutineTemplate::RepeatCoroutine(host, Vector2(0.25f, 0.5f), [&](int i) { random.push_back(i); });
  Step(10 * kFps);
  // 10 s hold at least 10 / 0.5 = 20 waits and at most 10 / 0.25 = 40, plus the call made at once.
  EXPECT_GE(random.size(), 21u);  // at most 0.5 s apart
  EXPECT_LE(random.size(), 41u);  // at least 0.25 s apart
  for (size_t i = 0; i < random.size(); ++i) EXPECT_EQ(random[i], static_cast<int>(i));
  drawn->Stop();
  size_t n = random.size();
  Step(kFps);
  EXPECT_EQ(random.size(), n);
}

TEST_F(TimingHelpersTest, ARandomIntervalWithBoundsInReverseIsNotReordered) {
  // [0.5, 0.25] goes to the random source as it is; every draw still lies between the two.
  auto item = CoroutineTemplate::RepeatCoroutine(host, Vector2(0.5f, 0.25f), Indexed());
  Step(10 * kFps);
  item->Stop();
  for (size_t i = 1; i < calls.size(); ++i) {
    // 0.25 s is 16 frames and 0.5 s is 32, whichever bound comes first.
    EXPECT_GE(calls[i] - calls[i - 1], 16u);
    EXPECT_LE(calls[i] - calls[i - 1], 32u);
  }
}

TEST_F(TimingHelpersTest, AnEmptyRequiredCallbackEndsItsRoutineAtTheStepThatCallsIt) {
  LogCapture log;
  auto later = CoroutineTemplate::WaitAndDoCoroutine(host, 0.25f, {});
  auto endless = CoroutineTemplate::RepeatCoroutine(host, 1.0f, {});
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the endless repeat calls at once";
  EXPECT_FALSE(endless->Coroutine().IsRunning());
  // 0.25 s is 16 frames. After 15 the wait is still healthy, and the step after that makes the
  // failing call.
  Step(15);
  EXPECT_TRUE(later->Coroutine().IsRunning());
  Step();
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_FALSE(later->Coroutine().IsRunning());

  // onEnd may be empty.
  CoroutineTemplate::RepeatCoroutine(host, 2, 0.0f, Indexed(), {});
  Step(3);
  EXPECT_EQ(indices, (std::vector<int>{0, 1}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(TimingHelpersTest, AnItemStartsOnRequestAndACopyGoesOnWhereTheRoutineWasStopped) {
  // The last argument keeps the item from starting by itself.
  CoroutineItem item(host, CoroutineTemplate::Repeat(1.0f, Indexed()), false);
  EXPECT_FALSE(item.Coroutine()) << "no platform handle before Start";
  item.Stop();  // nothing to stop yet
  EXPECT_TRUE(indices.empty());

  item.Start();
  EXPECT_EQ(indices, (std::vector<int>{0}));
  Step(kFps);
  item.Stop();
  item.Stop();  // a second Stop is ignored
  EXPECT_EQ(indices, (std::vector<int>{0, 1}));

  CoroutineItem copy(item);
  EXPECT_FALSE(copy.Coroutine()) << "a copy has no platform handle of its own";
  // The routine is stopped, so these three seconds add no index; the list checked below would
  // otherwise hold more than 0, 1, 2.
  Step(3 * kFps);
  copy.Start();  // resumes after the wait it was stopped in: the next call, no restart from 0
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(copy.Coroutine().IsRunning());
}

TEST_F(TimingHelpersTest, DroppingTheHandleDoesNotStopTheRoutineButItsHostDoes) {
  // The returned item is discarded on purpose. Calls come at frames 0 and 16, which makes two.
  CoroutineTemplate::RepeatCoroutine(host, 0.25f, Indexed());
  Step(16);
  EXPECT_EQ(indices.size(), 2u);
  host->gameObject().SetActive(false);
  Step(64);
  EXPECT_EQ(indices.size(), 2u);

  // Switched on again so that the new wait starts on an active object and the destruction alone
  // ends it.
  host->gameObject().SetActive(true);
  LogCapture log;
  bool called = false;
  auto item = CoroutineTemplate::WaitAndDoCoroutine(host, 0.25f, [&] { called = true; });
  Destroy(&host->gameObject());
  Step(64);
  EXPECT_FALSE(called);
  item->Stop();  // the host is gone: nothing to stop, and no error
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Stopping without a host is harmless, but starting needs one and reports its absence by
  // throwing.
  EXPECT_THROW(item->Start(), NullReferenceError);
}

}  // namespace
