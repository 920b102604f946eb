/*
 * Keeps two rosters, one of animators and one of legacy animations, and evaluates both from a hook
 * the world runs for FrameHook::Animators. Registering only edits a roster's refs and marks it
 * stale; Update asks Live for plain pointers, which are rebuilt just when needed. The hook's
 * callback holds `this`, so the destructor has to remove it.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

template <class T>
void AnimationSystem::Roster<T>::Add(T& component) {
  // A component added twice keeps one entry, which moves to the end of the order.
  Remove(component);
  refs.emplace_back(&component);
}

template <class T>
void AnimationSystem::Roster<T>::Remove(const T& component) {
  // Dead refs go in the same pass. `live` still holds its old pointers until the next call of
  // Live.
  std::erase_if(refs, [&](const Ref<T>& r) { return !r || r.Get() == &component; });
  stale = true;
}

template <class T>
const std::vector<T*>& AnimationSystem::Roster<T>::Live() {
  // The death count catches objects that died without being unregistered; their pointers in `live`
  // would dangle.
  if (stale || deathsSeen != Object::DeathCount()) {
    std::erase_if(refs, [](const Ref<T>& r) { return !r; });
    live.clear();
    for (const Ref<T>& r : refs) live.push_back(r.Get());
    stale = false;
    deathsSeen = Object::DeathCount();
  }
  return live;
}

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  hook_ = world_.AddHook(FrameHook::Animators, [this] { Update(); });
}

AnimationSystem::~AnimationSystem() { world_.RemoveHook(hook_); }

void AnimationSystem::Register(Animator& animator) { animators_.Add(animator); }
void AnimationSystem::Unregister(const Animator& animator) { animators_.Remove(animator); }
void AnimationSystem::Register(Animation& animation) { animations_.Add(animation); }
void AnimationSystem::Unregister(const Animation& animation) { animations_.Remove(animation); }

void AnimationSystem::Update() {
  const Clock& clock = world_.clock();
  // Evaluating runs no game code: nothing registers, unregisters or dies during the walk.
  const std::vector<Animator*>& animators = animators_.Live();
  for (size_t i = 0; i < animators.size(); ++i)
    if (Animator* a = animators[i]; a->isActiveAndEnabled())
      World::SafeCall(a, "Evaluate", [&] { a->Evaluate(a->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime); });
  const std::vector<Animation*>& animations = animations_.Live();
  for (size_t i = 0; i < animations.size(); ++i)
    if (Animation* a = animations[i]; a->isActiveAndEnabled())
      World::SafeCall(a, "Evaluate", [&] { a->Evaluate(clock.deltaTime); });
}

}  // namespace engine
