#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Animation;
class Animator;

// Evaluates every enabled animator and legacy animation of a world once per
// frame, in FramePhase::Animators, in the order they were enabled.
class AnimationSystem final : public WorldService {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;
  static AnimationSystem& Current() { return World::Current().Service<AnimationSystem>(); }

  void Register(Animator& animator);
  void Unregister(const Animator& animator);
  void Register(Animation& animation);
  void Unregister(const Animation& animation);

  void Update();

 private:
  // The registered components, and the plain pointers a frame walks: looked
  // at again only when the list changed or some object has died.
  template <class T>
  struct Roster {
    std::vector<Ref<T>> refs;
    std::vector<T*> live;
    bool stale = true;
    uint64_t deathsSeen = 0;

    void Add(T& component);
    void Remove(const T& component);
    const std::vector<T*>& Live();
  };

  World& world_;
  int hook_;
  Roster<Animator> animators_;
  Roster<Animation> animations_;
};

}  // namespace engine
