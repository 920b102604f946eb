#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

// Switches a character between animated (bodies kinematic, animators on) and
// ragdoll (bodies simulated with gravity, animators off); going ragdoll gives
// every body but the excepted ones one fixed push.
class CustomRagdoll : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> rigidBodiesComponents;
  std::vector<engine::Ref<engine::Rigidbody>> exceptionRigidPush;
  engine::Ref<engine::Animator> animatorToTurn;
  engine::Ref<engine::Animator> animatorToTurnWeapon;
  float forceToPunch = 10;
  float forceToPunchUp = 5;

  bool IsKinematicState() const { return isKinematicState; }
  void TurnToKinematic(bool _newState);

  void Start() override;

 protected:
  virtual void ToPushRagdoll();

 private:
  bool IsExcepted(const engine::Rigidbody& body) const;
  bool isKinematicState = false;
};
