// The real game played headless on its first street level:
//  1. allocations: after the first level, at least 4000 frames of play (level after level, fans
//     knocked over, props broken, coins thrown, the preferences written; each level's end, load
//     and first frames counted apart) and 600 on a level-end panel (operator new on the thread
//     that runs the frames, and Bullet's allocator; other threads' are reported beside); fails
//     unless 0.
//  2. frame times: minutes of play (3 by default) with a guard steered at the
//     fans, the panel's button pressed at each level end; the distribution of
//     whole frames, their processor time and that without the physics step, for
//     play, level changes and frames that save apart.
//  3. saves (only when asked): what an immediate save costs the frame.
//  4. reads (only when asked): what reading a level's scene costs, first and again.
// Arguments: "alloc", "frames", "saves" or "reads" runs one part; "unsteered" leaves the guard alone
// in the frame times (levels are lost and played again); "minutes=M"; "trace=N" prints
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
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Prefs.h"
#include "engine/scene/SceneSystem.h"
#include "game/LevelController.h"
#include "save/SaveLoadSystem.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Objects made and objects alive: either changes in a frame that makes or destroys one.
std::pair<size_t, size_t> ObjectCounts(World& world) {
  const auto& objects = world.objects();
  return {objects.size(),
          static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [](auto* o) { return o; }))};
}

struct AllocationWindow {
  int frames = 0;
  uint64_t counted = 0;  // allocations in the frames outside level changes
  uint64_t countedBullet = 0;
  uint64_t countedOtherThreads = 0;  // made meanwhile by other threads (the preference writer's), not counted above
  int countedFrames = 0;
  int countedFramesAllocating = 0;
  int eventFrames = 0;  // of the counted, those that made or destroyed objects
  int prefsFrames = 0;  // of the counted, those that handed a preferences write over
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
    if (r.change) {
      ++w.changeFrames;
      w.inChanges += r.made;
      continue;
    }
    ++w.countedFrames;
    w.eventFrames += r.event;
    w.prefsFrames += r.prefs;
    w.counted += r.made;
    w.countedBullet += r.bullet;
    w.countedOtherThreads += r.otherThreads;
    w.countedFramesAllocating += r.made > 0;
    if (trace > 0 && r.made > 0)
      std::fprintf(stderr, "== counted frame %d: %llu allocations\n", i, static_cast<unsigned long long>(r.made));
  }
  return w;
}

// Frames, each made by `frame` (which says whether it belongs to a level change), until
// `wanted` of them are counted (outside level changes). Nothing in the loop allocates on
// the benchmark's side: the records are made before it.
template <class MakeFrame>
AllocationWindow CountFrames(PlaySession& session, int wanted, int trace, MakeFrame frame) {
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
    if (n % 60 == 59 && Classify(records, n + 1, 0).countedFrames >= wanted) {
      ++n;
      break;
    }
  }
  alloc_count::TraceNext(0);
  return Classify(records, n, trace);
}

bool Report(const char* what, const AllocationWindow& w) {
  auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
  std::printf(
      "%d frames %s: %llu allocations (Bullet %llu) in the %d frames outside level changes, %d of which allocate\n",
      w.frames, what, n(w.counted), n(w.countedBullet), w.countedFrames, w.countedFramesAllocating);
  std::printf("  among those: %d frames that made or destroyed objects, %d that handed a preferences write over\n",
              w.eventFrames, w.prefsFrames);
  std::printf("  meanwhile on other threads (the preference writer): %llu allocations\n", n(w.countedOtherThreads));
  std::printf("  apart: %d frames of level changes, %llu allocations\n", w.changeFrames, n(w.inChanges));
  return w.counted == 0;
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
        if (session_.result() < 0 && LevelController::IsRunning()) Enter(State::WarmUp, kWarmUp);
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
  // The first level is played through before counting: what lasts the session fills there
  // (shared collision shapes and the rope collision cells around them, Bullet's pools).
  for (int i = 0; i < LevelCycle::kWarmUp; ++i) levels.Frame();
  for (int i = 0; i < 20000 && levels.playing(); ++i) levels.Frame();
  for (int i = 0; i < 20000 && !levels.playing(); ++i) levels.Frame();
  // Play long enough for a few levels' worth of fans knocked over, props broken and coins thrown.
  constexpr int kPlayWanted = 4000, kPanelWanted = 600;
  AllocationWindow play = CountFrames(session, kPlayWanted, trace, [&] { return levels.Frame(); });
  bool ok = Report("of play", play);
  if (play.countedFrames < kPlayWanted) {
    std::printf("FAIL: only %d frames of play, %d wanted\n", play.countedFrames, kPlayWanted);
    ok = false;
  }
  for (int i = 0; i < 6000 && !levels.playing(); ++i) levels.Frame();
  for (int i = 0; i < 6000 && session.result() < 0; ++i) session.Frame(false);
  if (session.result() < 0) {
    std::printf("FAIL: the level did not end\n");
    return 1;
  }
  for (int i = 0; i < 60; ++i) session.Frame(false);  // the panel fades in
  AllocationWindow panel = CountFrames(session, kPanelWanted, trace, [&] {
    session.Frame(false);
    return false;
  });
  ok = Report(session.result() ? "on the win panel" : "on the lose panel", panel) && ok;
  if (!ok) std::printf("FAIL: frames of play allocate\n");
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

// One kind of frame: its wall clock, its processor time, and that without the physics step.
struct FrameRows {
  Distribution wall, cpu, own;
  void Reserve(size_t n) {
    for (auto* d : {&wall, &cpu, &own}) d->ms.reserve(n);
  }
  void Add(double wallMs, double cpuMs, double physicsCpuMs) {
    wall.ms.push_back(wallMs);
    cpu.ms.push_back(cpuMs);
    own.ms.push_back(cpuMs - physicsCpuMs);
  }
  void Print(const char* what) {
    wall.Print(what);
    cpu.Print("  the same, processor time");
    own.Print("  processor time without the physics step");
  }
};

int FrameTimes(double minutes, bool steer) {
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
  Distribution all;
  FrameRows play, levelChange, prefs;
  all.ms.reserve(static_cast<size_t>(frames));
  for (auto* rows : {&play, &levelChange, &prefs}) rows->Reserve(static_cast<size_t>(frames));
  int ended = 0, levels = 1, changing = 0, tapIn = 0;
  for (int i = 0; i < frames; ++i) {
    if (tapIn > 0 && --tapIn == 0) session.Tap();
    physics = {0, 0};
    Stamp begin = Stamp::Now();
    session.Frame(steer);
    Stamp end = Stamp::Now();
    double ms = end.wall - begin.wall;
    all.ms.push_back(ms);
    // A level change that also saves counts as a level change: its load is what it costs.
    bool saved = session.PrefsWritten();
    FrameRows& rows = changing > 0 ? levelChange : saved ? prefs : play;
    rows.Add(ms, end.cpu - begin.cpu, physics.cpu);
    if (changing > 0 && LevelController::IsRunning()) --changing;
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
  std::printf("%.1f minutes of play headless at 60 frames/s, %d levels started%s; ms per frame:\n", minutes, levels,
              steer ? "" : " (the guard left alone: levels lost and played again)");
  std::printf("%-40s %7s %8s %8s %8s %8s %8s %8s\n", "", "frames", "median", "p90", "p99", "p99.9", "max", ">1 ms");
  all.Print("every frame, wall clock");
  play.Print("play and panels, wall clock");
  levelChange.Print("level changes (load, first frames), wall");
  prefs.Print("frames writing the preferences, wall");
  return 0;
}

// What an immediate save costs the thread that asks for it: the record made and stored, and
// the store's values handed to the writer; once a frame, the coins changing between saves.
int SaveCosts() {
  alloc_count::MarkFrameThread();
  PlaySession session;
  if (!session.Start()) {
    std::printf("FAIL: the game did not start\n");
    return 1;
  }
  for (int i = 0; i < 120; ++i) session.Frame(true);
  constexpr int kSaves = 1200;
  std::vector<double> us;
  us.reserve(kSaves);
  uint64_t allocations = 0;
  int allocating = 0;
  Prefs& prefs = session.world().prefs();
  for (int i = 0; i < kSaves; ++i) {
    session.Frame(true);
    auto& coins = SLS::Data().Game.Coins;
    coins.SetValue(coins.Value() + 1);
    uint64_t before = alloc_count::FrameThreadNewCalls();
    Stamp begin = Stamp::Now();
    SLS::Save();
    prefs.Save();
    Stamp end = Stamp::Now();
    uint64_t made = alloc_count::FrameThreadNewCalls() - before;
    allocations += made;
    allocating += made > 0;
    us.push_back((end.cpu - begin.cpu) * 1e3);
  }
  prefs.Flush();
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us[std::min(us.size() - 1, static_cast<size_t>(q * static_cast<double>(us.size())))];
  };
  std::printf("%d immediate saves, processor time in microseconds: median %.1f, p90 %.1f, p99 %.1f, max %.1f\n", kSaves,
              at(0.5), at(0.9), at(0.99), us.back());
  std::printf("  %llu allocations on the saving thread, in %d of the saves\n",
              static_cast<unsigned long long>(allocations), allocating);
  return 0;
}

// What reading a level's scene costs, the first time and when the level is played again:
// each level's scene read (without waking its objects) into a scene of its own and unloaded,
// twice in a row; the quickest of three rounds, processor time.
int SceneReads() {
  PlaySession session;
  if (!session.Start()) {
    std::printf("FAIL: the game did not start\n");
    return 1;
  }
  World& world = session.world();
  const std::vector<std::string>& scenes = world.Service<SceneSystem>().buildList().scenes;
  std::printf("%-40s %10s %10s\n", "scene read, ms of processor time", "first", "again");
  for (size_t i = 1; i < scenes.size() && i <= 8; ++i) {
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
      for (double& ms : best) {
        Scene& scene = world.CreateScene("bench read");
        Stamp begin = Stamp::Now();
        bool ok = world.Service<ContentLibrary>().LoadScene(scenes[i], scene, false).ok;
        ms = std::min(ms, Stamp::Now().cpu - begin.cpu);
        world.UnloadScene(scene);
        if (!ok) std::printf("FAIL: %s did not load\n", scenes[i].c_str());
      }
      // Two other levels in between, as a player's run reads them.
      for (size_t other : {i % (scenes.size() - 1) + 1, (i + 1) % (scenes.size() - 1) + 1}) {
        Scene& scene = world.CreateScene("bench read");
        world.Service<ContentLibrary>().LoadScene(scenes[other], scene, false);
        world.UnloadScene(scene);
      }
    }
    std::printf("%-40s %10.3f %10.3f\n", scenes[i].c_str(), best[0], best[1]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool alloc = true, frames = true, saves = false, reads = false, steer = true;
  double minutes = 3;
  int trace = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "alloc") == 0)
      frames = false;
    else if (std::strcmp(argv[i], "frames") == 0)
      alloc = false;
    else if (std::strcmp(argv[i], "saves") == 0)
      saves = true;
    else if (std::strcmp(argv[i], "reads") == 0)
      reads = true;
    else if (std::strcmp(argv[i], "unsteered") == 0)
      steer = false;
    else if (std::strncmp(argv[i], "minutes=", 8) == 0)
      minutes = std::atof(argv[i] + 8);
    else if (std::strncmp(argv[i], "trace=", 6) == 0)
      trace = std::atoi(argv[i] + 6);
  }
  if (saves) return SaveCosts();   // only that part
  if (reads) return SceneReads();  // only that part
  int failed = alloc ? Allocations(trace) : 0;
  if (frames) FrameTimes(minutes, steer);
  return failed;
}
