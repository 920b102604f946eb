#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Runs every tween of a world, once per frame in FramePhase::Tweens (after
// routines, before animators and LateUpdate).
//
// Timing: each Tweens phase advances every playing tween by that frame's
// delta time (unscaled for SetUpdate(true)). A tween made before the phase in
// frame N (in Update or a routine) therefore first moves in frame N, by the
// whole of frame N's dt; one made later in frame N (by a tween callback, in
// LateUpdate) first moves in frame N + 1. A tween of duration d completes, and
// calls OnComplete, in the first phase whose accumulated time reaches d.
// Tweens run in creation order, so when two write the same value the younger wins.
class Tweener final : public WorldService {
 public:
  explicit Tweener(World& world);
  ~Tweener() override;

  // The current world's tweener.
  static Tweener& Current() { return World::Current().Service<Tweener>(); }

  template <class C>
  std::shared_ptr<C> Add(std::shared_ptr<C> core) {
    core->madeInFrame = world_.clock().frameCount;
    auto& list = updating_ ? pending_ : active_;
    list.push_back(core);
    size_t& peak = updating_ ? peakPending_ : peakActive_;
    peak = std::max(peak, list.size());
    return core;
  }

  // Kills every tween (and sequence holding one) aimed at `target` or at a
  // component of the game object `target`; returns how many.
  int Kill(const Object& target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const Object& target) const;
  // Tweens and sequences alive, not counting those inside sequences.
  int ActiveCount() const;

  void Update();
  void ReserveAhead() override;

 private:
  template <class F>
  int ForEachLive(F&& f);

  World& world_;
  int hook_;
  bool updating_ = false;
  std::vector<std::shared_ptr<TweenCore>> active_;
  std::vector<std::shared_ptr<TweenCore>> pending_;  // made during Update
  size_t peakActive_ = 0, peakPending_ = 0;          // the most each has held
};

}  // namespace engine
