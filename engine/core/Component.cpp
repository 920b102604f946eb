/*
 * Carries out a behaviour's enable and disable calls and hands its coroutines to the current
 * world's routine runner.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const { return gameObject_->activeInHierarchy() && EnabledFlag(); }

void Behaviour::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // On an inactive object only the flag changes; GameObject::RefreshActivation reads it once the
  // object becomes active.
  if (!gameObject().activeInHierarchy()) return;
  if (value && !enabledCalled_) {
    // Set before the call, so that a nested setEnabled(false) inside OnEnable still gets its
    // matching OnDisable.
    enabledCalled_ = true;
    World::SafeCall(this, "OnEnable", [this] { OnEnable(); });
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    World::SafeCall(this, "OnDisable", [this] { OnDisable(); });
  }
}

Coroutine Behaviour::StartCoroutine(const Routine& routine) {
  return World::Current().routines().Start(*this, routine);
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) {
  // An empty handle, or one whose routine another behaviour hosts, is left alone.
  if (coroutine.Run() && coroutine.Run()->host == this) World::Current().routines().Stop(coroutine);
}

void Behaviour::StopAllCoroutines() {
  if (runningRoutines_ > 0) World::Current().routines().StopAll(*this);
}

}  // namespace engine
