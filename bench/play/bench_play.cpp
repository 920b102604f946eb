// The real game played headless on its first street level: allocations over
// 600 frames of play and 600 frames on the level-end panel, counted after load
// (operator new and Bullet's allocator); fails unless 0.
// Frames in which the preferences file was written, and frames around those in
// which objects were made or destroyed (a fan knocked over, a coin thrown), are
// counted apart: the check is on the steady frames.
// Argument: "trace=N" prints the call stacks of the first N allocations counted.
#include <time.h>
#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "PlaySession.h"
#include "game/LevelController.h"

using namespace engine;

namespace {

// Objects made and objects alive: either changes in a frame that makes or destroys one.
std::pair<size_t, size_t> ObjectCounts(World& world) {
  const auto& objects = world.Objects();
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
  int steadyFrames = 0;
  int steadyFramesAllocating = 0;
  int eventFrames = 0;
  uint64_t inEvents = 0;
  int prefsFrames = 0;
  uint64_t inPrefs = 0;
};

AllocationWindow CountFrames(PlaySession& session, int frames, int trace) {
  struct FrameRecord {
    uint64_t made, bullet;
    bool event, prefs;
  };
  std::vector<FrameRecord> records(static_cast<size_t>(frames));
  alloc_count::TraceNext(trace);
  for (FrameRecord& r : records) {
    auto objectsBefore = ObjectCounts(session.world());
    uint64_t before = alloc_count::All(), bulletBefore = alloc_count::BulletCalls();
    session.Frame(false);
    r.made = alloc_count::All() - before;
    r.bullet = alloc_count::BulletCalls() - bulletBefore;
    r.prefs = session.PrefsWritten();
    r.event = ObjectCounts(session.world()) != objectsBefore;
  }
  alloc_count::TraceNext(0);
  AllocationWindow w;
  w.frames = frames;
  for (int i = 0; i < frames; ++i) {
    const FrameRecord& r = records[static_cast<size_t>(i)];
    bool nearEvent = false;
    for (int j = std::max(0, i - kEventAfter); j <= std::min(frames - 1, i + kEventBefore); ++j)
      nearEvent = nearEvent || records[static_cast<size_t>(j)].event;
    if (r.prefs) {
      ++w.prefsFrames;
      w.inPrefs += r.made;
    } else if (nearEvent) {
      ++w.eventFrames;
      w.inEvents += r.made;
    } else {
      ++w.steadyFrames;
      w.steady += r.made;
      w.steadyBullet += r.bullet;
      w.steadyFramesAllocating += r.made > 0;
    }
  }
  return w;
}

bool Report(const char* what, const AllocationWindow& w) {
  auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
  std::printf("%d frames %s: %llu allocations (Bullet %llu) in the %d steady frames, %d of which allocate\n", w.frames,
              what, n(w.steady), n(w.steadyBullet), w.steadyFrames, w.steadyFramesAllocating);
  std::printf(
      "  apart: %d frames around objects made or destroyed, %llu allocations; %d frames writing the "
      "preferences, %llu allocations\n",
      w.eventFrames, n(w.inEvents), w.prefsFrames, n(w.inPrefs));
  return w.steady == 0;
}

int Allocations(int trace) {
  PlaySession session;
  if (!session.Start()) {
    std::printf("FAIL: the game did not start\n");
    return 1;
  }
  for (int i = 0; i < 240; ++i) session.Frame(false);  // fans set off, pools and lists reach their size
  bool ok = Report("of play", CountFrames(session, 600, trace));
  for (int i = 0; i < 6000 && session.result() < 0; ++i) session.Frame(false);
  if (session.result() < 0) {
    std::printf("FAIL: the level did not end\n");
    return 1;
  }
  for (int i = 0; i < 60; ++i) session.Frame(false);  // the panel fades in
  ok = Report(session.result() ? "on the win panel" : "on the lose panel", CountFrames(session, 600, trace)) && ok;
  if (!ok) std::printf("FAIL: frames allocate in steady state\n");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int trace = 0;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "trace=", 6) == 0) trace = std::atoi(argv[i] + 6);
  return Allocations(trace);
}
