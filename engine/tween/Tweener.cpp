/*
 * Advances a world's tweens from a frame hook and carries out kills and queries on them. Update
 * walks active_ by index, while tweens added by callbacks during the walk wait in pending_ and
 * join afterwards. Killed and nested cores stay listed until the sweep at the end of Update, so
 * the other methods have to skip them by flag.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

#include "engine/tween/SequenceCore.h"

namespace engine {
namespace {
// A sequence is judged by the tweens it holds, so killing by target also ends a whole sequence
// that contains one match.
bool Aims(const TweenCore& core, const Object& target) {
  if (auto* s = dynamic_cast<const SequenceCore*>(&core)) return s->ContainsTargeting(target);
  return core.IsTargeting(target);
}
}  // namespace

Tweener::Tweener(World& world) : world_(world) {
  hook_ = world_.AddHook(FrameHook::Tweens, [this] { Update(); });
}

// The hook's lambda holds `this`, so it must not outlive the tweener.
Tweener::~Tweener() { world_.RemoveHook(hook_); }

void Tweener::Update() {
  const Clock& clock = world_.clock();
  updating_ = true;
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenCore& core = *active_[i];
    // A nested core is moved by its sequence; advancing it here as well would move it twice.
    if (core.killed || core.nested) continue;
    if (!core.TargetsAlive()) {
      core.killed = true;  // quietly: no callback reaches a destroyed target's owner
      continue;
    }
    if (!core.playing) continue;
    // A tween made in frame 10 is sent to time 0 in that frame, and takes its first real step with
    // frame 11's delta.
    float dt = core.madeInFrame == clock.frameCount ? 0 : core.unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    core.GotoTime(core.elapsed + dt);
    // A callback run by GotoTime may already have killed the core, so that is tested before
    // killing it here.
    if (core.complete && !core.killed) {
      if (core.autoKill)
        core.Kill(false);
      else
        core.playing = false;
    }
  }
  updating_ = false;
  // Erasing inside the loop would shift the indices, so it waits until here.
  std::erase_if(active_, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->nested; });
  if (!pending_.empty()) {
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    peakActive_ = std::max(peakActive_, active_.size());
  }
}

void Tweener::ReserveAhead() {
  // Twice the most so far, and room for a tween on each of the level's objects: a level busier
  // than the ones before starts no tween that takes memory.
  const size_t objects = world_.objects().size();
  // With a peak of 40 and 100 objects this reserves 100; with a peak of 80, 160.
  active_.reserve(std::max(2 * peakActive_, objects));
  pending_.reserve(std::max(2 * peakPending_, objects));
}

template <class F>
int Tweener::ForEachLive(F&& f) {
  int count = 0;
  // Copies: callbacks run by a kill may add tweens.
  std::vector<std::shared_ptr<TweenCore>> all = active_;
  all.insert(all.end(), pending_.begin(), pending_.end());
  // The flags are read as the loop reaches each core, since an earlier kill's callback may have
  // ended a later one.
  for (auto& core : all)
    if (!core->killed && !core->nested && f(*core)) ++count;
  return count;
}

int Tweener::Kill(const Object& target, bool complete) {
  return ForEachLive([&](TweenCore& core) {
    if (!Aims(core, target)) return false;
    core.Kill(complete);
    return true;
  });
}

int Tweener::KillAll(bool complete) {
  return ForEachLive([&](TweenCore& core) {
    core.Kill(complete);
    return true;
  });
}

bool Tweener::IsTweening(const Object& target) const {
  // Paused tweens count too, as `playing` is not tested.
  auto aims = [&](const std::shared_ptr<TweenCore>& c) {
    return !c->killed && !c->nested && c->TargetsAlive() && Aims(*c, target);
  };
  return std::any_of(active_.begin(), active_.end(), aims) || std::any_of(pending_.begin(), pending_.end(), aims);
}

int Tweener::ActiveCount() const {
  auto live = [](const std::shared_ptr<TweenCore>& c) { return !c->killed && !c->nested && c->TargetsAlive(); };
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), live) +
                          std::count_if(pending_.begin(), pending_.end(), live));
}

}  // namespace engine
