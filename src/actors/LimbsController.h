#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ConfigurableJoint;
}

// Makes a physics limb follow an animated one: every frame the joint's target
// is the animated limb's local rotation (or its inverse), with chosen axes held
// at zero and w = 1, not normalised.
class LimbsController : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> targetLimb;
  engine::Ref<engine::ConfigurableJoint> cj;
  bool mirrored = false;
  bool freezeX = false;
  bool freezeY = false;
  bool freezeZ = false;

  // Fills cj with the joint on this object; the templates set cj themselves.
  void GetJoint();

  void Start() override;
  void OnDestroy() override;

 private:
  void OnUpdate();
  std::string_view Line(std::string_view label, const engine::Quaternion& q);

  std::string line_;
};
