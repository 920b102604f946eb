#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop plays backwards
  Incremental,  // each loop carries on from where the last one ended
};

// The settings, state and timeline of one tween or sequence. The Tweener (or
// the sequence it was added to) owns it; game code holds Tween handles.
//
// Timeline: a tween waits `delay`, then plays `loops` loops of `duration`
// seconds. Start values are read when the delay is over (OnStart), so a tween
// that begins later sees the object as it is then.
class TweenCore {
 public:
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  float delay = 0;
  float duration = 0;  // one loop, seconds (units per second for speed-based tweens, until start-up)
  int loops = 1;       // -1 plays for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool relative = false;  // the end value is an offset from the start value
  bool speedBased = false;
  bool unscaledTime = false;  // advance by unscaled time, unaffected by the time scale
  bool autoKill = true;       // die on completion; otherwise stay, paused at the end
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  bool playing = true;
  bool killed = false;
  bool started = false;
  bool complete = false;
  bool nested = false;  // part of a sequence, which drives it
  double elapsed = 0;   // position on the timeline, delay included
  // The frame it was made in: a tween made before the tween phase shows its start value in that
  // frame and first advances in the next, so that its timings count from the moment it was made.
  uint64_t madeInFrame = 0;

  // The object whose destruction ends the tween quietly, and by which
  // Tweens::Kill finds it.
  void SetTarget(const Object* object);
  const Object* target() const { return target_; }
  // False once an object this tween writes to has been destroyed.
  virtual bool TargetsAlive() const { return !targetLife_ || targetLife_->object != nullptr; }
  // The target is `object`, or a component of the game object `object`.
  bool IsTargeting(const Object& object) const;

  // delay + every loop; infinite for endless loops.
  double FullDuration() const;
  int64_t CompletedLoops() const { return completedLoops_; }

  // Moves to `time` on the timeline, calling the callbacks it passes.
  void GotoTime(double time);
  // Back to the start (writing the start values if it has begun).
  void Rewind(bool includeDelay);
  // Optionally jumps to the end first (with OnComplete), then ends with OnKill.
  void Kill(bool completeFirst);
  // Ends the tween without any callback (a sequence's children go with it).
  void Retire();

 protected:
  // Called as the tween is killed, before OnKill.
  virtual void OnKilled() {}
  // Reads the start values; runs once, when the delay is over.
  virtual void Startup() {}
  // What a speed-based tween covers, turning its speed into a duration.
  virtual float Distance() const { return 0; }
  // Writes the state at `position` (0..1, before easing) of loop `loopIndex`.
  virtual void Render(int64_t loopIndex, float position) = 0;
  // Runs a user callback; what it throws is logged, so one bad callback
  // cannot stall every other tween.
  void Invoke(const std::function<void()>& callback);

 private:
  const Object* target_ = nullptr;
  std::shared_ptr<Lifeline> targetLife_;
  int64_t completedLoops_ = 0;
};

// A tween between a start and an end value: eased, with the loop count added
// to the progress of incremental loops.
class EasedTween : public TweenCore {
 protected:
  void Render(int64_t loopIndex, float position) final;
  // Writes start + change × amount.
  virtual void Apply(float amount) = 0;
};

}  // namespace engine
