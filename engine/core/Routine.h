#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace engine {

class Behaviour;
class RoutineCore;
struct CoroutineRun;

// Something that finishes later (a scene load, a web request): a routine can
// wait for it. Completed by its owner, at a frame boundary.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
  void Complete() {
    isDone = true;
    progress = 1;
  }
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind : uint8_t { None, NextFrame, Seconds, Run, Async };
  Kind kind = Kind::None;
  uint64_t frame = 0;  // frame in which the wait began
  double start = 0;    // scaled clock when the wait began
  double seconds = 0;
  std::shared_ptr<CoroutineRun> run;
  std::shared_ptr<AsyncOperation> operation;
};

// A frame routine: a C++ coroutine returning Routine. It does nothing until a
// behaviour starts it. The object is shared (copies are the same routine) and
// single-use: once finished, starting it again does nothing; once stopped,
// starting it again resumes it right after the wait it was stopped in.
class Routine {
 public:
  struct promise_type {
    RoutineCore* core = nullptr;
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // Routine frames are made and dropped all through play: they come from the pool.
    static void* operator new(size_t size);
    static void operator delete(void* frame, size_t size) noexcept;
  };

  Routine() = default;
  bool IsValid() const { return core_ != nullptr; }
  bool IsFinished() const;
  const std::shared_ptr<RoutineCore>& Core() const { return core_; }

 private:
  explicit Routine(std::shared_ptr<RoutineCore> core) : core_(std::move(core)) {}
  std::shared_ptr<RoutineCore> core_;
};

class RoutineCore {
 public:
  ~RoutineCore();
  bool Finished() const { return !handle_ || handle_.done(); }
  RoutineWait wait;
  Behaviour* host = nullptr;  // host of the run that resumes it now
  std::weak_ptr<CoroutineRun> activeRun;

 private:
  friend class Routine;
  friend class RoutineScheduler;
  std::coroutine_handle<Routine::promise_type> handle_;
  std::exception_ptr error_;
  bool executing_ = false;
};

// One run of a routine on a host: the handle StartCoroutine returns.
struct CoroutineRun {
  std::shared_ptr<RoutineCore> routine;
  Behaviour* host = nullptr;
  bool ended = false;
};

class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<CoroutineRun> run) : run_(std::move(run)) {}
  bool IsRunning() const { return run_ && !run_->ended; }
  explicit operator bool() const { return run_ != nullptr; }
  const std::shared_ptr<CoroutineRun>& Run() const { return run_; }
  bool operator==(const Coroutine& other) const { return run_ == other.run_; }

 private:
  std::shared_ptr<CoroutineRun> run_;
};

// Awaitables. None of them allocates.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

// Ends in the first later frame whose scaled clock has advanced by at least `seconds`.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await on a running Coroutine: until that run ends (finished or stopped).
struct WaitRun {
  std::shared_ptr<CoroutineRun> run;
  bool await_ready() const noexcept { return !run || run->ended; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitRun operator co_await(const Coroutine& c) { return WaitRun{c.Run()}; }

// co_await on an unstarted Routine: starts it on the same host, until it ends.
struct WaitRoutine {
  Routine routine;
  std::shared_ptr<CoroutineRun> run;
  bool await_ready() noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
inline WaitRoutine operator co_await(Routine r) { return WaitRoutine{std::move(r), nullptr}; }

struct WaitAsync {
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return !operation || operation->isDone; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitAsync operator co_await(std::shared_ptr<AsyncOperation> op) { return WaitAsync{std::move(op)}; }

}  // namespace engine
