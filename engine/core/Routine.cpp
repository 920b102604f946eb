/*
 * Runs coroutines in steps across frames. Start makes a run for a routine and resumes it at once;
 * each co_await that suspends writes what it waits for into the core's `wait`, and ResumeDue later
 * resumes the runs whose wait is over. Ending a run only marks it: ResumeDue erases marked runs
 * after its walk, so a routine may start or stop others in the middle of it.
 */
#include "engine/core/Routine.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void* Routine::promise_type::operator new(size_t size) { return BlockPool::Allocate(size); }
void Routine::promise_type::operator delete(void* frame, size_t size) noexcept { BlockPool::Release(frame, size); }

Routine Routine::promise_type::get_return_object() {
  auto core = MakePooled<RoutineCore>();
  // The core owns the coroutine frame, so the promise inside that frame points back with a raw
  // pointer; a shared one would keep both alive forever.
  core->handle_ = std::coroutine_handle<promise_type>::from_promise(*this);
  this->core = core.get();
  return Routine(std::move(core));
}

// Kept for Resume to log. The coroutine then counts as finished, so its run ends in the same step.
void Routine::promise_type::unhandled_exception() noexcept { core->error_ = std::current_exception(); }

bool Routine::IsFinished() const { return !core_ || core_->Finished(); }

RoutineCore::~RoutineCore() {
  if (handle_) handle_.destroy();
}

static RoutineWait& WaitOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().core->wait; }

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  RoutineWait& w = WaitOf(h);
  w.kind = RoutineWait::Kind::NextFrame;
  w.frame = World::Current().clock().frameCount;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  RoutineWait& w = WaitOf(h);
  const Clock& c = World::Current().clock();
  w.kind = RoutineWait::Kind::Seconds;
  w.frame = c.frameCount;
  w.start = c.time;
  w.seconds = seconds;
}

void WaitRun::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  RoutineWait& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Run;
  w.run = run;
}

// Returning false lets the outer routine carry on without suspending; true leaves it waiting on
// the inner run.
bool WaitRoutine::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineCore* outer = h.promise().core;
  if (!outer->host) return false;
  Coroutine inner = outer->host->StartCoroutine(routine);
  if (!inner.IsRunning()) return false;  // finished at once (or could not start): go on
  outer->wait.kind = RoutineWait::Kind::Run;
  outer->wait.run = inner.Run();
  return true;
}

void WaitAsync::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  RoutineWait& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Async;
  w.operation = operation;
}

Coroutine RoutineScheduler::Start(Behaviour& host, const Routine& routine) {
  if (!routine.IsValid()) {
    Log::Error("StartCoroutine was given an empty routine", &host);
    return {};
  }
  if (!host.gameObject().activeInHierarchy()) {
    Log::Error(
        fmt::format("Coroutine couldn't be started because the game object '{}' is inactive", host.gameObject().name),
        &host);
    return {};
  }
  std::shared_ptr<RoutineCore> core = routine.Core();
  if (core->executing_) {
    Log::Error("a routine cannot be started from inside itself", &host);
    return {};
  }
  // One routine is driven by one run at a time: a new start takes it over.
  if (auto previous = core->activeRun.lock()) End(*previous);
  auto run = MakePooled<CoroutineRun>();
  run->routine = std::move(core);
  run->host = &host;
  // Weak on the routine's side, since the run already owns the routine.
  run->routine->activeRun = run;
  host.runningRoutines_++;
  // Listed before its first step, so that a StopAll called from within that step finds it.
  runs_.push_back(run);
  Resume(run);
  return Coroutine(run);
}

void RoutineScheduler::Resume(const std::shared_ptr<CoroutineRun>& run) {
  CoroutineRun& r = *run;
  if (r.ended) return;
  RoutineCore& core = *r.routine;
  if (core.Finished() || core.executing_) {
    if (core.Finished()) End(r);
    return;
  }
  // Cleared before resuming, because the step writes the next wait into the same place. Start
  // comes here without asking WaitOver, so a restarted routine skips the rest of its old wait.
  if (core.wait.kind == RoutineWait::Kind::Run) core.wait.run.reset();
  if (core.wait.kind == RoutineWait::Kind::Async) core.wait.operation.reset();
  core.wait.kind = RoutineWait::Kind::None;
  core.host = r.host;
  // Resuming a coroutine that is already running is undefined; Start and Resume both check this
  // flag.
  core.executing_ = true;
  core.handle_.resume();
  core.executing_ = false;
  if (core.error_) {
    // The step may have ended its own run, and then the host pointer is not passed on.
    World::LogCallError(r.ended ? nullptr : r.host, "a frame routine", core.error_);
    core.error_ = nullptr;
  }
  if (core.Finished()) End(r);
}

// The early return keeps the host's count right when a run is ended twice. The coroutine frame
// stays suspended, so the routine can be started again.
void RoutineScheduler::End(CoroutineRun& run) {
  if (run.ended) return;
  run.ended = true;
  run.host->runningRoutines_--;
  if (run.routine->activeRun.lock().get() == &run) run.routine->activeRun.reset();
  needsCompaction_ = true;
}

void RoutineScheduler::Stop(const Coroutine& coroutine) {
  if (coroutine.Run()) End(*coroutine.Run());
}

void RoutineScheduler::StopAll(Behaviour& host) {
  for (auto& run : runs_)
    if (run->host == &host) End(*run);
}

bool RoutineScheduler::WaitOver(const RoutineWait& w) const {
  const Clock& c = world_.clock();
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    // A wait begun in frame 10 is over from frame 11. The same test below makes even
    // WaitSeconds(0) last until a later frame.
    case RoutineWait::Kind::NextFrame: return c.frameCount > w.frame;
    case RoutineWait::Kind::Seconds:
      // The slack absorbs rounding in the summed frame times (30 frames of 1/60 s are 0.5 s).
      return c.frameCount > w.frame && c.time - w.start + 1e-6 >= w.seconds;
    // A stopped run counts as ended too, so whoever waits for it goes on.
    case RoutineWait::Kind::Run: return !w.run || w.run->ended;
    case RoutineWait::Kind::Async: return !w.operation || w.operation->isDone;
  }
  return true;
}

void RoutineScheduler::ResumeDue() {
  size_t n = runs_.size();  // runs started during this step wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    CoroutineRun* run = runs_[i].get();
    if (run->ended || !WaitOver(run->routine->wait)) continue;
    // A copy, because the step may start routines and so reallocate runs_, which would leave a
    // reference into it dangling.
    std::shared_ptr<CoroutineRun> keep = runs_[i];
    Resume(keep);
  }
  if (needsCompaction_) {
    std::erase_if(runs_, [](const auto& r) { return r->ended; });
    needsCompaction_ = false;
  }
}

}  // namespace engine
