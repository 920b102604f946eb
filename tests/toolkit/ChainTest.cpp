/*
 * Checks the order and the exact frame in which chained coroutine handles run. Callbacks made by
 * Values and Mark log each event with its frame number counted from start, and the tests compare
 * that log with frames worked out by hand, a quarter of a second being 16 frames. The flag given
 * to a factory says whether the element is the head, which starts at once; the others wait for
 * their predecessor or for Start.
 */
#include <string>

#include "ToolkitTest.h"

using namespace engine;
using Settings = CoroutineTemplate::Settings;

namespace {

class ChainTest : public ToolkitTest {
 protected:
  // "name value@frame" entries, frames relative to `start`.
  std::vector<std::string> log;
  // Set this before creating any coroutine: some starters deliver a value at once, and its entry
  // is stamped relative to start.
  uint64_t start = 0;
  // The value is cut to four characters, not rounded, so 0.0625 is logged as "0.06". The name is
  // captured by value because the callback runs in later frames.
  std::function<void(float)> Values(const std::string& name) {
    return [this, name](float v) { log.push_back(name + " " + std::to_string(v).substr(0, 4) + "@" + Now()); };
  }
  std::function<void()> Mark(const std::string& what) {
    return [this, what] { log.push_back(what + "@" + Now()); };
  }
  std::string Now() const { return std::to_string(Frame() - start); }
  bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
  // Matches at the beginning of an entry only. The prefix "b " takes in both the values of b and
  // its end mark.
  size_t CountOf(const std::string& prefix) const {
    return std::count_if(log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  }
};

TEST_F(ChainTest, ElementsRunStrictlyOneAfterAnotherAndEachBeginsInTheFramePreviousEnded) {
  start = Frame();
  auto head = CoroutineTemplate::LerpCoroutine(host, true, 0.25f, 0, 1, Values("a"), Mark("a end"));
  auto b = CoroutineTemplate::LerpCoroutine(host, false, 0.25f, 0, 1, Values("b"), Mark("b end"));
  auto c = CoroutineTemplate::WaitAndDoCoroutine(host, 0.5f, Mark("c"), false);
  head->Then(b)->Then(c);
  Step(100);

  // a runs 16 frames; its routine ends one frame after onEnd, with its interval wait of 0.
  EXPECT_TRUE(Logged("a 0.00@0"));
  EXPECT_TRUE(Logged("a end@16"));
  // A lerp over 16 frames delivers its start value and then one value per frame, here in frames 17
  // to 33.
  EXPECT_EQ(CountOf("b "), 18u) << "17 values and the end";
  EXPECT_TRUE(Logged("b 0.00@17")) << "b's first value in the frame a's routine finished";
  EXPECT_TRUE(Logged("b end@33"));
  EXPECT_TRUE(Logged("c@66")) << "c starts in frame 34 and waits 0.5 s";
  // Strict order: nothing of b before a's end, nothing of c before b's end.
  auto at = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
  EXPECT_LT(at("a end@16"), at("b 0.00@17"));
  // Frame 34 plus 32 frames of waiting gives 66, and nothing may be logged after it.
  EXPECT_EQ(log.back(), "c@66");
}

TEST_F(ChainTest, TheFollowerOfAnAnimationStartsAfterItsIntervalWait) {
  start = Frame();
  // The last setting is the interval wait of 0.5 s, or 32 frames: the animation ends at 16 and
  // hands over at 48.
  auto head = CoroutineTemplate::LerpCoroutine(host, true, 0.25f, Values("a"), Mark("a end"),
                                               std::make_shared<Settings>(false, 0, false, false, 0.5f));
  head->Then(CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("next"), false));
  Step(100);
  EXPECT_TRUE(Logged("a end@16"));
  EXPECT_TRUE(Logged("next@49")) << "started at 48, when the 0.5 s interval has passed; runs one frame later";
}

TEST_F(ChainTest, AnElementThatIsNotTheHeadWaitsForStartOrAPredecessor) {
  start = Frame();
  auto idle = CoroutineTemplate::WaitAndDoCoroutine(host, 0.25f, Mark("idle"), false);
  auto lerp = CoroutineTemplate::LerpCoroutine(host, false, 0.25f, Values("lerp"));
  // The interval is zero, so if this repeat started by itself it would show within the 100 frames.
  auto counted = CoroutineTemplate::RepeatCoroutine(host, false, 2, 0.0f, [this](int) { log.push_back("rep"); });
  Step(100);
  EXPECT_TRUE(log.empty());
  // An element that has not been started has no coroutine behind its handle yet.
  EXPECT_FALSE(idle->Coroutine());

  auto head = CoroutineTemplate::WaitAndDoCoroutine(host, 0.25f, Mark("head"), true);
  EXPECT_TRUE(head->Coroutine().IsRunning()) << "the head is started by its twin";
  idle->Start();
  Step(16);
  // Both were started in frame 100 and wait 16 frames, so both fire in 116, in the order they were
  // started.
  EXPECT_EQ(log, (std::vector<std::string>{"head@116", "idle@116"}));
}

TEST_F(ChainTest, APlainHandlePassedToThenStopsAndLaterGoesOnFromItsSecondStep) {
  start = Frame();
  auto head = CoroutineTemplate::WaitAndDoCoroutine(host, 0.5f, Mark("head"), true);
  auto plain = CoroutineTemplate::LerpCoroutine(host, 0.25f, 0, 1, Values("plain"), Mark("plain end"));
  EXPECT_EQ(log, (std::vector<std::string>{"plain 0.00@0"})) << "the plain starter delivered its start value";
  // This starter takes no head flag and is already running, so Then has to stop it before it can
  // wait for its turn.
  auto element = head->Then(plain);
  EXPECT_NE(element.get(), nullptr);
  Step(31);
  EXPECT_EQ(log.size(), 1u) << "stopped by Then";
  Step();
  // At frame 32 the head ends and the lerp resumes after its first wait:
  // it adds that frame's delta and delivers 1/16, not 0 again.
  EXPECT_EQ(log, (std::vector<std::string>{"plain 0.00@0", "head@32", "plain 0.06@32"}));
  Step(20);
  // Values of k/16 arrive in frame 31 + k, so the last one, with k = 16, comes in frame 47.
  EXPECT_TRUE(Logged("plain end@47"));
  EXPECT_EQ(plain->Coroutine().IsRunning(), false) << "the handle passed in is no longer used";
}

TEST_F(ChainTest, StoppingTheHeadLetsItsRoutineFinishButNoFollowerStarts) {
  start = Frame();
  auto head = CoroutineTemplate::LerpCoroutine(host, true, 0.25f, Values("a"), Mark("a end"));
  head->Then(CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("b"), false));
  Step(5);
  // Stop cuts the chain, not the running animation: a still reaches its end in frame 16.
  head->Stop();
  Step(100);
  EXPECT_TRUE(Logged("a end@16"));
  // Frame 18 is when b would have run: a's routine ends in 17 and b acts one frame later. The
  // count below rules out all other frames as well.
  EXPECT_FALSE(Logged("b@18"));
  EXPECT_EQ(CountOf("b"), 0u);
}

TEST_F(ChainTest, ThenReplacesAnEarlierFollowerAndAttachesAChainedHandleWithoutItsFollowers) {
  start = Frame();
  auto head = CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("head"), true);
  head->Then(CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("first"), false));
  auto second = CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("second"), false);
  // This follower hangs on the handle passed to Then and must not come along; if it did, it would
  // be logged within the ten frames.
  second->Then(CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("second's follower"), false));
  auto attached = head->Then(second);
  EXPECT_EQ(attached->ParrentCoroutine(), head);
  EXPECT_EQ(head->ParrentCoroutine(), nullptr);
  Step(10);
  // The head acts in frame 1 and hands over in that same frame, so the second element acts in
  // frame 2. Neither the replaced follower nor the second's own one appears.
  EXPECT_EQ(log, (std::vector<std::string>{"head@1", "second@2"}));
}

TEST_F(ChainTest, ThenWithAnEmptyHandleFailsAndChangesNothing) {
  start = Frame();
  auto head = CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("head"), true);
  head->Then(CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("next"), false));
  EXPECT_THROW(head->Then(nullptr), NullReferenceError);
  Step(5);
  // The follower set before the failed call is still attached.
  EXPECT_EQ(log, (std::vector<std::string>{"head@1", "next@2"}));
}

TEST_F(ChainTest, AnEndlessRepeatNeverLetsItsFollowerStart) {
  start = Frame();
  auto head = CoroutineTemplate::RepeatCoroutine(host, true, 0.25f, [this](int) { log.push_back("tick"); });
  head->Then(CoroutineTemplate::DoAfterNextFrameCoroutine(host, Mark("after"), false));
  Step(10 * kFps);
  // Ten seconds hold 40 intervals of 0.25 s; the repeat ticks once more than that.
  EXPECT_EQ(CountOf("tick"), 41u);
  EXPECT_EQ(CountOf("after"), 0u);
}

TEST_F(ChainTest, AChainRunsToItsEndWhenNobodyKeepsItsHandles) {
  start = Frame();
  // Then returns the element just attached, so the second call hangs c on b and not on a. The
  // chain must keep its own elements alive, as these handles are gone after the statement.
  CoroutineTemplate::WaitAndDoCoroutine(host, 0.25f, Mark("a"), true)
      ->Then(CoroutineTemplate::WaitAndDoCoroutine(host, 0.25f, Mark("b"), false))
      ->Then(CoroutineTemplate::WaitAndDoCoroutine(host, 0.25f, Mark("c"), false));
  Step(100);
  EXPECT_EQ(log, (std::vector<std::string>{"a@16", "b@32", "c@48"}));
}

TEST_F(ChainTest, ACountedRepeatHandsOverAfterItsOnEnd) {
  start = Frame();
  auto head = CoroutineTemplate::RepeatCoroutine(
      host, true, 2, 0.25f, [this](int) { log.push_back("rep@" + Now()); }, Mark("rep end"));
  // Equal bounds make the random wait a fixed 0.25 s.
  head->Then(CoroutineTemplate::RepeatCoroutine(host, false, 1, Vector2(0.25f, 0.25f),
                                                [this](int) { log.push_back("random@" + Now()); }));
  Step(100);
  // The counted repeat waits before its first tick, while the one with a range ticks as soon as it
  // starts, which gives random@32 and not 48.
  EXPECT_EQ(log, (std::vector<std::string>{"rep@16", "rep@32", "rep end@32", "random@32"}));
}

}  // namespace
