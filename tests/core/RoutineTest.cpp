/*
 * Checks how coroutines hosted by a behaviour advance with the world's frames. The small routines
 * here write frame numbers or text through a pointer into a vector the test owns, so that vector
 * has to outlive the routine's last step. A test starts a routine on a host, moves time on with
 * Step and compares the record with what it expects. Starting runs the body at once up to its
 * first wait; later steps resume it.
 */
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace engine;

namespace {

struct Host : Behaviour {};

// Appends the frame number at each step, so tests can see exactly when it ran.
Routine Steps(std::vector<uint64_t>* frames, int count) {
  for (int i = 0; i < count; ++i) {
    frames->push_back(Time::frameCount());
    co_await NextFrame{};
  }
  frames->push_back(Time::frameCount());
}

// Records once before and once after the wait, so a single entry means it is still waiting.
Routine WaitThen(double seconds, std::vector<uint64_t>* frames) {
  frames->push_back(Time::frameCount());
  co_await WaitSeconds{seconds};
  frames->push_back(Time::frameCount());
}

class RoutineTest : public EngineTest {
 protected:
  // Built after the EngineTest base and before the test body, while the frame count is still 0.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<uint64_t> frames;
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndNextFrameResumesOncePerFrame) {
  Step();  // frame 1
  host->StartCoroutine(Steps(&frames, 2));
  EXPECT_EQ(frames, (std::vector<uint64_t>{1}));
  Step(3);
  // Two waits give three entries: the start in frame 1, then frames 2 and 3. Frame 4 adds nothing
  // because the routine has ended.
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(world().routines().RunCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsEndsInTheFirstFrameThatReachesTheTime) {
  struct Case {
    double seconds;
    float timeScale;
    uint64_t resumeFrame;  // 0: still waiting after 60 frames
  };
  // A frame is 1/60 s and the start is in frame 1, so 0.5 s takes 30 frames and ends in frame 31,
  // while 0.51 s needs 30.6, rounded up to 31, and ends in frame 32. Scale 2 halves the wait to 15
  // frames, scale 0 never finishes it, and a zero wait still costs one frame.
  for (Case c : {Case{0.0, 1, 2}, Case{0.5, 1, 31}, Case{0.51, 1, 32}, Case{0.5, 2, 16}, Case{0.1, 0, 0}}) {
    RestartWorld();
    // The fixture's host belonged to the world before the restart, so each case makes its own.
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    std::vector<uint64_t> f;
    Step();  // frame 1
    Time::setTimeScale(c.timeScale);
    h->StartCoroutine(WaitThen(c.seconds, &f));
    Step(60);
    std::vector<uint64_t> expected{1};
    if (c.resumeFrame) expected.push_back(c.resumeFrame);
    EXPECT_EQ(f, expected) << "wait " << c.seconds << " at time scale " << c.timeScale;
  }
}

TEST_F(RoutineTest, StopThenRestartResumesRightAfterTheStoppedWait) {
  Step();
  // Kept in a variable so the same suspended body can be started a second time below.
  Routine r = Steps(&frames, 5);
  Coroutine c = host->StartCoroutine(r);
  Step();  // frame 2: second step
  host->StopCoroutine(c);
  EXPECT_FALSE(c.IsRunning());
  Step(3);
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2}));
  host->StartCoroutine(r);  // resumes inside the start, past the wait it was stopped in
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 5}));
}

TEST_F(RoutineTest, AFinishedRoutineIsSingleUse) {
  // With a count of 0 the loop is skipped, so the body ends inside its first start.
  Routine r = Steps(&frames, 0);
  host->StartCoroutine(r);
  EXPECT_TRUE(r.IsFinished());
  Coroutine again = host->StartCoroutine(r);
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostEndsItsRoutines) {
  host->StartCoroutine(Steps(&frames, 100));
  host->StartCoroutine(Steps(&frames, 100));
  Step();
  host->gameObject().SetActive(false);
  EXPECT_EQ(host->RunningCoroutineCount(), 0);
  size_t n = frames.size();
  host->gameObject().SetActive(true);
  Step(3);
  EXPECT_EQ(frames.size(), n) << "reactivation does not revive them";

  LogCapture log;
  host->gameObject().SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(Steps(&frames, 1)));
  EXPECT_TRUE(log.Contains("inactive"));

  host->gameObject().SetActive(true);
  host->StartCoroutine(Steps(&frames, 100));
  Destroy(&host->gameObject());
  Step(3);
  EXPECT_EQ(world().routines().RunCount(), 0u);
}

Routine Outer(std::vector<std::string>* log, Routine inner) {
  log->push_back("outer begins");
  co_await inner;
  log->push_back("outer ends at " + std::to_string(Time::frameCount()));
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner begins");
  co_await NextFrame{};
  co_await NextFrame{};
  log->push_back("inner ends at " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AwaitingARoutineStartsItAndResumesAfterItsEnd) {
  std::vector<std::string> log;
  Step();
  host->StartCoroutine(Outer(&log, Inner(&log)));
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
  Step(4);
  // The outer routine sees the inner one end in frame 3 and resumes in the next routine step.
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends at 3", "outer ends at 4"}));
}

Routine AwaitOperation(std::shared_ptr<AsyncOperation> op, std::vector<uint64_t>* frames) {
  co_await op;
  frames->push_back(Time::frameCount());
}

TEST_F(RoutineTest, AwaitingAnAsyncOperationResumesAfterItCompletes) {
  auto op = std::make_shared<AsyncOperation>();
  host->StartCoroutine(AwaitOperation(op, &frames));
  Step(3);
  EXPECT_TRUE(frames.empty());
  // Completing in frame 3 does not resume the routine on the spot; the next step does, in frame 4.
  op->Complete();
  Step();
  EXPECT_EQ(frames, (std::vector<uint64_t>{4}));
}

Routine Throws(std::vector<uint64_t>* frames) {
  frames->push_back(1);
  co_await NextFrame{};
  // Using the empty reference raises an error, so the second marker is never pushed. The 1 and 2
  // are plain markers, not frame numbers.
  Ref<Transform> empty;
  empty->setPosition({});
  frames->push_back(2);
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineAndIsLogged) {
  LogCapture log;
  host->StartCoroutine(Throws(&frames));
  Step(2);
  EXPECT_EQ(frames, (std::vector<uint64_t>{1}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(world().routines().RunCount(), 0u);
}

}  // namespace
