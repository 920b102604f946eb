#pragma once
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
  World& world_;
  int hook_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
