// The real game played headless on its first street level:
//  1. allocations: at least 600 steady frames of play (level after level, each
//     level's end, load and first frames counted apart) and 600 on a level-end
//     panel (operator new on the thread that runs the frames, and Bullet's
//     allocator; other threads' are reported beside); fails unless 0.
//  2. frame times: minutes of play (3 by default) with a guard steered at the
//     fans, the panel's button pressed at each level end; the distribution of
//     whole frames and of frames without the physics step.
// Frames in which the preferences file was written, and frames around those in
// which objects were made or destroyed (a fan knocked over, a coin thrown), are
// counted apart: the check is on the steady frames.
// Arguments: "alloc" or "frames" runs one part; "minutes=M"; "trace=N" prints
// the call stacks of the first N allocations counted.
#include <time.h>
#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "PlaySession.h"
#include "game/LevelController.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Objects made and objects alive: either changes in a frame that makes or destroys one.
std::pair<size_t, size_t> ObjectCounts(World& world) {
  const auto& objects = world.objects();
  return {objects.size(),
          static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [](auto* o) { return o; }))};
}

// A frame within this many frames of one that made or destroyed objects belongs to
// that event: what was made starts, binds its rig, starts its routines and tweens
// (a coin takes off after a delay); what is about to be made is being prepared.
constexpr int kEventBefore = 5, kEventAfter = 40;

struct AllocationWindow {
  int frames = 0;
  uint64_t steady = 0;  // allocations in the frames outside events and preference writes
  uint64_t steadyBullet = 0;
  uint64_t steadyOtherThreads = 0;  // made meanwhile by other threads (the preference writer's), not counted above
  int steadyFrames = 0;
  int steadyFramesAllocating = 0;
  int eventFrames = 0;
  uint64_t inEvents = 0;
  int prefsFrames = 0;
  uint64_t inPrefs = 0;
  int changeFrames = 0;
  uint64_t inChanges = 0;
};

struct FrameRecord {
  uint64_t made, bullet, otherThreads;
  bool event, prefs, change;
};

AllocationWindow Classify(const std::vector<FrameRecord>& records, int frames, int trace) {
  AllocationWindow w;
  w.frames = frames;
  for (int i = 0; i < frames; ++i) {
    const FrameRecord& r = records[static_cast<size_t>(i)];
    bool nearEvent = false;
    for (int j = std::max(0, i - kEventAfter); j <= std::min(frames - 1, i + kEventBefore); ++j)
      nearEvent = nearEvent || records[static_cast<size_t>(j)].event;
    if (r.change) {
      ++w.changeFrames;
      w.inChanges += r.made;
    } else if (r.prefs) {
      ++w.prefsFrames;
      w.inPrefs += r.made;
    } else if (nearEvent) {
      ++w.eventFrames;
      w.inEvents += r.made;
    } else {
      ++w.steadyFrames;
      w.steady += r.made;
      w.steadyBullet += r.bullet;
      w.steadyOtherThreads += r.otherThreads;
      w.steadyFramesAllocating += r.made > 0;
      if (trace > 0 && r.made > 0)
        std::fprintf(stderr, "== steady frame %d: %llu allocations\n", i, static_cast<unsigned long long>(r.made));
    }
  }
  return w;
}

// Frames, each made by `frame` (which says whether it belongs to a level change), until
// `steadyWanted` of them are steady (each with the frames after it that could still make
// it part of an event). Nothing in the loop allocates on the benchmark's side: the
// records are made before it.
template <class MakeFrame>
AllocationWindow CountFrames(PlaySession& session, int steadyWanted, int trace, MakeFrame frame) {
  constexpr int kMostFrames = 20000;
  std::vector<FrameRecord> records(kMostFrames);
  alloc_count::TraceNext(trace);
  int n = 0;
  for (; n < kMostFrames; ++n) {
    if (trace > 0) std::fprintf(stderr, "== frame %d\n", n);
    FrameRecord& r = records[static_cast<size_t>(n)];
    auto objectsBefore = ObjectCounts(session.world());
    uint64_t bulletBefore = alloc_count::BulletCalls(), newBefore = alloc_count::FrameThreadNewCalls(),
             otherBefore = alloc_count::OtherThreadNewCalls();
    r.change = frame();
    r.bullet = alloc_count::BulletCalls() - bulletBefore;
    r.made = alloc_count::FrameThreadNewCalls() - newBefore + r.bullet;
    r.otherThreads = alloc_count::OtherThreadNewCalls() - otherBefore;
    r.prefs = session.PrefsWritten();
    r.event = ObjectCounts(session.world()) != objectsBefore;
    if (trace > 0)
      std::fprintf(stderr, "== frame %d was %s\n", n,
                   r.change  ? "a level change"
                   : r.prefs ? "a preference write"
                   : r.event ? "an event"
                             : "plain");
    if (n % 60 == 59 && n + 1 > kEventBefore &&
        Classify(records, n + 1 - kEventBefore, 0).steadyFrames >= steadyWanted) {
      ++n;
      break;
    }
  }
  alloc_count::TraceNext(0);
  // The last few frames only looked ahead at what follows them.
  return Classify(records, std::max(0, n - kEventBefore), trace);
}

bool Report(const char* what, const AllocationWindow& w) {
  auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
  std::printf("%d frames %s: %llu allocations (Bullet %llu) in the %d steady frames, %d of which allocate\n", w.frames,
              what, n(w.steady), n(w.steadyBullet), w.steadyFrames, w.steadyFramesAllocating);
  std::printf("  meanwhile on other threads (the preference writer): %llu allocations\n", n(w.steadyOtherThreads));
  std::printf(
      "  apart: %d frames around objects made or destroyed, %llu allocations; %d frames writing the "
      "preferences, %llu allocations; %d frames of level changes, %llu allocations\n",
      w.eventFrames, n(w.inEvents), w.prefsFrames, n(w.inPrefs), w.changeFrames, n(w.inChanges));
  return w.steady == 0;
}

// Play as a player plays it, level after level: the guard steered at the fans; at a level's
// end a second on its panel, its button, a touch once the next level is in. From a level's
// end to kWarmUp frames into the next one, frames are a level change.
class LevelCycle {
 public:
  static constexpr int kWarmUp = 240;  // fans set off, pools and lists reach their size
  explicit LevelCycle(PlaySession& session) : session_(session) {}

  // One frame; true when it belongs to a level change.
  bool Frame() {
    bool change = state_ != State::Playing;
    if (tapIn_ > 0 && --tapIn_ == 0) session_.Tap();
    session_.Frame(true);
    switch (state_) {
      case State::Playing:
        if (session_.result() >= 0) Enter(State::Ended, 60);
        break;
      case State::Ended:
        if (--left_ <= 0 && session_.PressPanelButton()) {
          tapIn_ = 90;  // the next level is in and waits for its first touch
          Enter(State::Loading, 0);
        }
        break;
      case State::Loading:
        if (session_.result() < 0 && LevelController::Instance && LevelController::Instance->HasStarted())
          Enter(State::WarmUp, kWarmUp);
        break;
      case State::WarmUp:
        if (--left_ <= 0) Enter(State::Playing, 0);
        break;
    }
    return change || state_ != State::Playing;
  }
  bool playing() const { return state_ == State::Playing; }

 private:
  enum class State { Playing, Ended, Loading, WarmUp };
  void Enter(State state, int frames) {
    state_ = state;
    left_ = frames;
  }
  PlaySession& session_;
  State state_ = State::Playing;
  int left_ = 0;
  int tapIn_ = 0;
};

int Allocations(int trace) {
  alloc_count::MarkFrameThread();
  PlaySession session;
  if (!session.Start()) {
    std::printf("FAIL: the game did not start\n");
    return 1;
  }
  LevelCycle levels(session);
  for (int i = 0; i < LevelCycle::kWarmUp; ++i) levels.Frame();
  constexpr int kSteadyWanted = 600;
  AllocationWindow play = CountFrames(session, kSteadyWanted, trace, [&] { return levels.Frame(); });
  bool ok = Report("of play", play);
  if (play.steadyFrames < kSteadyWanted) {
    std::printf("FAIL: only %d steady frames of play, %d wanted\n", play.steadyFrames, kSteadyWanted);
    ok = false;
  }
  for (int i = 0; i < 6000 && !levels.playing(); ++i) levels.Frame();
  for (int i = 0; i < 6000 && session.result() < 0; ++i) session.Frame(false);
  if (session.result() < 0) {
    std::printf("FAIL: the level did not end\n");
    return 1;
  }
  for (int i = 0; i < 60; ++i) session.Frame(false);  // the panel fades in
  AllocationWindow panel = CountFrames(session, kSteadyWanted, trace, [&] {
    session.Frame(false);
    return false;
  });
  ok = Report(session.result() ? "on the win panel" : "on the lose panel", panel) && ok;
  if (!ok) std::printf("FAIL: frames allocate in steady state\n");
  return ok ? 0 : 1;
}

struct Distribution {
  std::vector<double> ms;
  void Print(const char* what) {
    if (ms.empty()) return;
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    auto at = [&](double q) {
      return s[std::min(s.size() - 1, static_cast<size_t>(q * static_cast<double>(s.size())))];
    };
    long over = std::count_if(s.begin(), s.end(), [](double x) { return x > 1.0; });
    std::printf("%-40s %7zu %8.3f %8.3f %8.3f %8.3f %8.3f %8ld\n", what, s.size(), at(0.5), at(0.9), at(0.99),
                at(0.999), s.back(), over);
  }
};

// Wall time and this thread's processor time, in milliseconds. On a loaded machine the
// wall clock also counts the moments the thread was not running at all.
struct Stamp {
  double wall, cpu;
  static Stamp Now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(),
            static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6};
  }
};

int FrameTimes(double minutes) {
  PlaySession session;
  // Brackets the physics step: hooks of one kind run in the order they were added, so the first
  // (added before the physics world exists) runs before its step and the second after it.
  Stamp physics{0, 0}, stepStart{0, 0};
  session.world().AddHook(FrameHook::PhysicsStep, [&] { stepStart = Stamp::Now(); });
  if (!session.Start()) {
    std::printf("FAIL: the game did not start\n");
    return 1;
  }
  session.world().AddHook(FrameHook::PhysicsStep, [&] {
    Stamp now = Stamp::Now();
    physics.wall += now.wall - stepStart.wall;
    physics.cpu += now.cpu - stepStart.cpu;
  });
  int frames = static_cast<int>(minutes * 60 * 60);
  Distribution all, play, playCpu, ownCpu, levelChange, prefs;
  for (auto* d : {&all, &play, &playCpu, &ownCpu, &levelChange, &prefs}) d->ms.reserve(static_cast<size_t>(frames));
  int ended = 0, levels = 1, changing = 0, tapIn = 0;
  for (int i = 0; i < frames; ++i) {
    if (tapIn > 0 && --tapIn == 0) session.Tap();
    physics = {0, 0};
    Stamp begin = Stamp::Now();
    session.Frame(true);
    Stamp end = Stamp::Now();
    double ms = end.wall - begin.wall;
    all.ms.push_back(ms);
    if (session.PrefsWritten()) {
      prefs.ms.push_back(ms);
    } else if (changing > 0) {
      levelChange.ms.push_back(ms);
    } else {
      play.ms.push_back(ms);
      playCpu.ms.push_back(end.cpu - begin.cpu);
      ownCpu.ms.push_back(end.cpu - begin.cpu - physics.cpu);
    }
    if (changing > 0 && LevelController::Instance && LevelController::Instance->HasStarted()) --changing;
    // A second on the level-end panel, then its button; until the next level runs, frames are a level change.
    if (session.result() >= 0 && ++ended > 60) {
      ended = 0;
      if (session.PressPanelButton()) {
        ++levels;
        changing = 30;
        tapIn = 90;  // the next level is in and waits for its first touch
      }
    }
  }
  std::printf("%.1f minutes of play headless at 60 frames/s, %d levels started; ms per frame:\n", minutes, levels);
  std::printf("%-40s %7s %8s %8s %8s %8s %8s %8s\n", "", "frames", "median", "p90", "p99", "p99.9", "max", ">1 ms");
  all.Print("every frame, wall clock");
  play.Print("play and panels, wall clock");
  playCpu.Print("  the same, processor time");
  ownCpu.Print("  processor time without the physics step");
  levelChange.Print("level changes (load, first frames), wall");
  prefs.Print("frames writing the preferences, wall");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool alloc = true, frames = true;
  double minutes = 3;
  int trace = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "alloc") == 0)
      frames = false;
    else if (std::strcmp(argv[i], "frames") == 0)
      alloc = false;
    else if (std::strncmp(argv[i], "minutes=", 8) == 0)
      minutes = std::atof(argv[i] + 8);
    else if (std::strncmp(argv[i], "trace=", 6) == 0)
      trace = std::atoi(argv[i] + 6);
  }
  int failed = alloc ? Allocations(trace) : 0;
  if (frames) FrameTimes(minutes);
  return failed;
}
