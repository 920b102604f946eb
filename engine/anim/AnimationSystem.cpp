#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  hook_ = world_.AddHook(FrameHook::Animators, [this] { Update(); });
}

AnimationSystem::~AnimationSystem() { world_.RemoveHook(hook_); }

void AnimationSystem::Register(Animator& animator) {
  Unregister(animator);
  animators_.emplace_back(&animator);
}

void AnimationSystem::Unregister(const Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.Get() == &animator; });
}

void AnimationSystem::Register(Animation& animation) {
  Unregister(animation);
  animations_.emplace_back(&animation);
}

void AnimationSystem::Unregister(const Animation& animation) {
  std::erase_if(animations_, [&](const Ref<Animation>& a) { return !a || a.Get() == &animation; });
}

void AnimationSystem::Update() {
  const Clock& clock = world_.clock();
  // Indexes: evaluation never registers, but a pose write must not invalidate the walk.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i].Get(); a && a->isActiveAndEnabled())
      World::SafeCall(a, "Evaluate", [&] { a->Evaluate(a->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime); });
  for (size_t i = 0; i < animations_.size(); ++i)
    if (Animation* a = animations_[i].Get(); a && a->isActiveAndEnabled())
      World::SafeCall(a, "Evaluate", [&] { a->Evaluate(clock.deltaTime); });
}

}  // namespace engine
