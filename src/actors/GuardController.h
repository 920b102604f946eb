#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {
class Joystick;
}
class GuardAnimationController;

// The bodyguard the player steers: stick to ground movement, held in the lane,
// short of the finish and in a band around the VIP but outside its circle.
// Also swaps the body between animated torso, physics torso and end figure.
class GuardController : public engine::Behaviour {
 public:
  engine::Ref<engine::Joystick> stick;
  float speed = 0;
  float vipSpeed = 0;
  engine::Ref<engine::Transform> VIP;
  float rightLimit = 0;
  float leftLimit = 0;
  float upLimit = 0;
  float downLimit = 0;
  float radius = 0;
  std::vector<engine::Ref<engine::GameObject>> animTorsoRenders;
  std::vector<engine::Ref<engine::GameObject>> ragdollTorsRenders;
  engine::Ref<engine::GameObject> ragdollTorso;
  engine::Ref<engine::GameObject> animLegsVariant;
  engine::Ref<engine::Transform> finish;
  engine::Ref<engine::GameObject> animLevelEndVariant;
  engine::Ref<GuardAnimationController> animationController;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnGameStart();
  void OnLevelEnd(bool isWin);
  void RemoveUpdates();
  void OnUpdate();
  void ShowAnimTorso();
  void ShowRagdollTorso();

  engine::Tween idleTurn_;
};
