/*
 * Implements the tween handle on a weak pointer to the core, which others own. Queries and setters
 * work on any live core, even one inside a sequence, whereas controls skip nested ones because the
 * sequence sets their time. Setters mostly store a field that the core reads when it next
 * advances. Calls that can run user callbacks hold a shared pointer throughout.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

// The raw pointer is no owner: use it for brief access and not across a callback, which could
// release the core.
TweenCore* Tween::Alive() const {
  // Tweens live only on the main thread, so the lock is released at once.
  std::shared_ptr<TweenCore> core = core_.lock();
  return core && !core->killed ? core.get() : nullptr;
}

TweenCore* Tween::Controllable() const {
  TweenCore* core = Alive();
  return core && !core->nested ? core : nullptr;
}

bool Tween::IsActive() const { return Alive() != nullptr; }
bool Tween::IsPlaying() const {
  TweenCore* c = Alive();
  return c && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
  std::shared_ptr<TweenCore> core = core_.lock();
  return core && core->complete;
}
float Tween::Duration(bool includeLoops) const {
  TweenCore* c = Alive();
  if (!c) return 0;
  // FullDuration counts the delay, which is taken off again: delay 1, duration 2 and 3 loops make
  // 7, and 6 is returned. An endless tween gives infinity.
  return includeLoops ? static_cast<float>(c->FullDuration() - c->delay) : c->duration;
}
float Tween::Elapsed() const {
  TweenCore* c = Alive();
  return c ? static_cast<float>(c->elapsed) : 0;
}
int Tween::CompletedLoops() const {
  TweenCore* c = Alive();
  return c ? static_cast<int>(c->CompletedLoops()) : 0;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = Alive()) c->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* c = Alive()) c->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenCore* c = Alive()) {
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loopType = type;
  }
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (TweenCore* c = Alive()) c->relative = relative;
  return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
  // At the first play the duration is converted from speed to seconds, so the flag is fixed from
  // then on; in a sequence the length is already laid out.
  if (TweenCore* c = Alive(); c && !c->nested && !c->started) c->speedBased = speedBased;
  return *this;
}
Tween& Tween::SetUpdate(bool independentUpdate) {
  if (TweenCore* c = Alive()) c->unscaledTime = independentUpdate;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenCore* c = Alive()) c->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (TweenCore* c = Alive()) c->SetTarget(target);
  return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenCore* c = Alive()) c->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenCore* c = Alive()) c->onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (TweenCore* c = Alive()) c->onStepComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenCore* c = Alive()) c->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenCore* c = Alive()) c->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  std::shared_ptr<TweenCore> keep = core_.lock();  // callbacks may drop the last owner
  if (keep && !keep->killed && !keep->nested) keep->Kill(complete);
}

void Tween::Complete() {
  std::shared_ptr<TweenCore> keep = core_.lock();
  if (!keep || keep->killed || keep->nested) return;
  if (keep->autoKill) {
    // For an endless tween this finishes the loop it is in, as it has no final end to jump to.
    keep->Kill(true);
  } else if (!keep->complete && keep->loops >= 0) {
    keep->GotoTime(keep->FullDuration());
    keep->playing = false;
  }
}

void Tween::Pause() {
  if (TweenCore* c = Controllable()) c->playing = false;
}
void Tween::Play() {
  // A completed tween stays stopped; Restart is the way back, since it clears the completed state.
  if (TweenCore* c = Controllable(); c && !c->complete) c->playing = true;
}
void Tween::TogglePause() {
  if (TweenCore* c = Controllable(); c && !c->complete) c->playing = !c->playing;
}
void Tween::Restart(bool includeDelay) {
  std::shared_ptr<TweenCore> keep = core_.lock();
  if (!keep || keep->killed || keep->nested) return;
  // Rewind comes first, as it clears the completed state and puts the start value back; a tween
  // that has not started yet has nothing to render and only has its time reset.
  keep->Rewind(includeDelay);
  keep->playing = true;
}

}  // namespace engine
