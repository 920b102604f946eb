#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

// A handle to a tween. It stays safe to use after the tween has died: every
// control then does nothing and every query answers as for a dead tween.
// Setters return the handle, so a tween is set up in one expression:
//   Tweens::MoveX(car, 10, 1.5f).SetEase(Ease::Linear).OnComplete([] { ... });
// Controls (Kill, Pause, Play, Restart, Complete) do nothing on a tween that
// sits in a sequence: the sequence drives it.
class Tween {
 public:
  Tween() = default;
  explicit Tween(const std::shared_ptr<TweenCore>& core) : core_(core) {}

  bool IsActive() const;  // not yet killed (a completed tween kills itself unless auto-kill is off)
  bool IsPlaying() const;
  bool IsComplete() const;  // at its end and still alive (auto-kill off)
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;  // delay included
  int CompletedLoops() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // count -1 loops for ever; 0 counts as 1.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetRelative(bool relative = true);
  // The duration given at creation becomes a speed in units (or degrees) per second.
  Tween& SetSpeedBased(bool speedBased = true);
  // true: advance by unscaled time, unaffected by the time scale.
  Tween& SetUpdate(bool independentUpdate);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetTarget(const Object* target);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // Ends the tween; with `complete` it first jumps to its end and calls OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end (OnComplete), and dies unless auto-kill is off.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // From the start again (start values kept), playing.
  void Restart(bool includeDelay = true);

  std::shared_ptr<TweenCore> Core() const { return core_.lock(); }

 protected:
  // The live core; null once it has died.
  TweenCore* Alive() const;
  // The live core if it is not driven by a sequence.
  TweenCore* Controllable() const;
  std::weak_ptr<TweenCore> core_;
};

}  // namespace engine
