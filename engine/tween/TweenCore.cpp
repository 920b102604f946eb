/*
 * Turns an absolute time, delay included, into a loop index and a position from 0 to 1, and has
 * the subclass render them. GotoTime starts the tween once its delay is over, reports the loops
 * passed, renders, then reports completion. A callback may kill the tween or destroy its target,
 * so both are checked again before work goes on. Kill and Retire end it for good.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Frame times summed in floating point land a hair short of a duration; this
// much counts as arrived.
constexpr double kEpsilon = 1e-5;
}  // namespace

void TweenCore::SetTarget(const Object* object) {
  target_ = object;
  targetLife_ = object ? object->GetLifeline() : nullptr;
}

bool TweenCore::IsTargeting(const Object& object) const {
  // The life check must come before the cast below, which reads the target through a plain
  // pointer.
  if (!target_ || !TargetsAlive()) return false;
  if (target_ == &object) return true;
  auto* component = dynamic_cast<const Component*>(target_);
  return component && &component->gameObject() == &object;
}

double TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay + static_cast<double>(duration) * std::max(loops, 1);
}

void TweenCore::Invoke(const std::function<void()>& callback) {
  if (!callback) return;
  // An exception is logged and stops here, so a failing callback does not interrupt the tween's
  // own bookkeeping.
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Error(std::string("tween callback failed: ") + e.what());
  } catch (...) {
    Log::Error("tween callback failed");
  }
}

void TweenCore::GotoTime(double time) {
  if (killed) return;
  elapsed = time;
  if (time < delay) {
    if (started && TargetsAlive()) {  // rewound inside a sequence
      complete = false;
      completedLoops_ = 0;
      Render(0, 0);
    }
    return;
  }
  if (!started) {
    if (!TargetsAlive()) return;
    started = true;
    Startup();
    if (speedBased) {
      float speed = duration;
      // Only after Startup is the distance known: 10 units at speed 5 take 2 seconds. A speed of 0
      // or less jumps to the end.
      duration = speed > 0 ? Distance() / speed : 0;
    }
    Invoke(onStart);
    if (killed) return;
  }

  double t = time - delay;
  int64_t loop;
  float position;
  bool done = false;
  // Three loops of 0.5 end at 1.5, so 1.499995 already counts as done and gives loop 2 at position
  // 1.
  if (loops >= 0 && (duration <= 0 || t >= static_cast<double>(duration) * std::max(loops, 1) - kEpsilon)) {
    done = true;
    loop = std::max(loops, 1) - 1;
    position = 1;
  } else if (duration <= 0) {
    loop = 0;
    position = 1;
  } else {
    // With duration 2, a time of 5 is loop 2 at position 0.5. Just short of a boundary the next
    // loop is chosen, and the clamp lifts its slightly negative position to 0.
    loop = static_cast<int64_t>(std::floor((t + kEpsilon) / duration));
    position = static_cast<float>(std::clamp((t - static_cast<double>(loop) * duration) / duration, 0.0, 1.0));
  }
  // Odd loops run backwards, so an even number of loops ends at the start value.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) position = 1 - position;

  // A long step may pass several loops, and each gets its callback. The final loop is reported
  // further down, on completion.
  while (completedLoops_ < loop) {
    ++completedLoops_;
    Invoke(onStepComplete);
    if (killed) return;
  }
  completedLoops_ = loop;
  if (!TargetsAlive()) return;
  Render(loop, position);
  Invoke(onUpdate);
  if (done && !complete) {
    // Set before the callbacks, so a completing Kill made from one of them does not complete the
    // tween again.
    complete = true;
    Invoke(onStepComplete);
    Invoke(onComplete);
  } else if (!done) {
    complete = false;
  }
}

void TweenCore::Rewind(bool includeDelay) {
  if (killed) return;
  elapsed = includeDelay ? 0 : delay;
  complete = false;
  completedLoops_ = 0;
  if (started && TargetsAlive()) Render(0, 0);
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete) {
    if (loops >= 0) {
      GotoTime(FullDuration());
    } else if (started && TargetsAlive()) {  // endless: finish the loop it is in
      bool backwards = loopType == LoopType::Yoyo && completedLoops_ % 2 == 1;
      // An odd yoyo loop runs backwards and so ends at position 0.
      Render(completedLoops_, backwards ? 0.0f : 1.0f);
      complete = true;
      Invoke(onComplete);
    }
  }
  if (killed) return;
  // Marked first, so a Kill from within the callbacks below returns at once.
  killed = true;
  playing = false;
  OnKilled();
  Invoke(onKill);
}

// Ends the tween as Kill does, but without completing it or calling onKill.
void TweenCore::Retire() {
  if (killed) return;
  killed = true;
  playing = false;
  OnKilled();
}

void EasedTween::Render(int64_t loopIndex, float position) {
  float amount = EaseValue(ease, position);
  // Added after easing, so each loop continues where the last one ended: a quarter into loop 2,
  // linear easing gives 2.25 times the change.
  if (loopType == LoopType::Incremental) amount += static_cast<float>(loopIndex);
  Apply(amount);
}

}  // namespace engine
