/*
 * Lays tweens and callbacks out on a timeline in seconds, then plays it by sending each child to
 * its own local time. Layout calls work until the sequence starts; Startup then sorts both lists,
 * and each Render plays the stretch between the time last rendered and the new one. Children and
 * callbacks can kill the sequence while it plays, so the loops check for that at every step.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
  if (!tween || tween.get() == this) return false;
  if (tween->killed || tween->started || tween->nested) {
    Log::Warning("a tween that has begun, died or sits in a sequence cannot be added to a sequence");
    return false;
  }
  if (started) {
    Log::Warning("a sequence cannot take new tweens once it has begun");
    return false;
  }
  // An endless child has an infinite full duration, which would make the sequence infinitely long
  // too.
  if (tween->loops < 0) tween->loops = 1;
  // The child's duration is taken as seconds from here on; converting it at its first play would
  // change a length already laid out.
  tween->speedBased = false;
  tween->nested = true;
  tween->playing = true;
  at = std::max(0.0, at);
  items_.push_back({at, tween});
  lastStart_ = at;
  // A child at 1 with delay 0.5 and duration 2 ends at 3.5, so a sequence 3 long grows to 3.5,
  // while one 5 long stays as it is.
  duration = static_cast<float>(std::max<double>(duration, at + tween->FullDuration()));
  return true;
}

void SequenceCore::AppendInterval(float seconds) {
  if (!started) duration += std::max(0.0f, seconds);
}

void SequenceCore::PrependInterval(float seconds) {
  if (started || seconds <= 0) return;
  for (Item& item : items_) item.start += seconds;
  for (Callback& c : callbacks_) c.time += seconds;
  // Shifted as well, so a later Join still lines up with the same tween.
  lastStart_ += seconds;
  duration += seconds;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  if (started || !callback) return;
  at = std::max(0.0, at);
  callbacks_.push_back({at, std::move(callback)});
  duration = static_cast<float>(std::max<double>(duration, at));
}

// A single child with a dead target makes the whole sequence count as dead, and GotoTime then
// renders none of it.
bool SequenceCore::TargetsAlive() const {
  if (!TweenCore::TargetsAlive()) return false;
  for (const Item& item : items_)
    if (!item.tween->TargetsAlive()) return false;
  return true;
}

bool SequenceCore::ContainsTargeting(const Object& object) const {
  if (IsTargeting(object)) return true;
  for (const Item& item : items_) {
    if (item.tween->IsTargeting(object)) return true;
    if (auto* inner = dynamic_cast<const SequenceCore*>(item.tween.get()); inner && inner->ContainsTargeting(object))
      return true;
  }
  return false;
}

void SequenceCore::Startup() {
  // Stable, so children that start together keep the order in which they were added.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  std::stable_sort(callbacks_.begin(), callbacks_.end(),
                   [](const Callback& a, const Callback& b) { return a.time < b.time; });
  // Below zero, because Play runs only callbacks later than its starting time, and one at time 0
  // must run too.
  position_ = -1;
  loop_ = 0;
}

void SequenceCore::OnKilled() {
  // The children die with their sequence, without callbacks of their own.
  for (Item& item : items_) item.tween->Retire();
}

void SequenceCore::Render(int64_t loopIndex, float position) {
  double now = static_cast<double>(EaseValue(ease, position)) * duration;
  if (loopIndex != loop_) {
    bool wasForward = !(loopType == LoopType::Yoyo && loop_ % 2 == 1);
    if (loopType == LoopType::Yoyo) {
      // Reach the turning point before heading back.
      Play(position_, wasForward ? duration : 0.0);
      position_ = wasForward ? duration : 0.0;
    } else {
      Play(position_, duration);
      // Playing backwards returns the children to their start values without running the
      // sequence's callbacks.
      Play(duration, 0);
      position_ = -1;  // callbacks at time 0 run again
    }
    loop_ = loopIndex;
    if (killed) return;
  }
  Play(position_, now);
  position_ = now;
}

void SequenceCore::Play(double from, double to) {
  if (to >= from) {
    for (size_t i = 0; i < items_.size() && !killed; ++i) {
      Item& item = items_[i];
      double full = item.tween->FullDuration();
      // Children outside the stretch are left alone, while one jumped over entirely still gets its
      // end: with start 1 and length 2, a step from 0.5 to 4 clamps its local time 3 to 2.
      if (item.start > to || item.start + full < from) continue;
      item.tween->GotoTime(std::clamp(to - item.start, 0.0, full));
    }
    for (size_t i = 0; i < callbacks_.size() && !killed; ++i)
      if (callbacks_[i].time > from && callbacks_[i].time <= to) Invoke(callbacks_[i].call);
  } else {
    // Last child first, so where several drive the same value the earliest one writes last and its
    // start value stands. Children that never started are skipped, as they have nothing to undo.
    for (size_t i = items_.size(); i-- > 0 && !killed;) {
      Item& item = items_[i];
      double full = item.tween->FullDuration();
      if (item.start > from || item.start + full < to || !item.tween->started) continue;
      item.tween->GotoTime(std::clamp(to - item.start, 0.0, full));
    }
  }
}

}  // namespace engine
