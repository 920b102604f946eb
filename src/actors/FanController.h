#pragma once
#include "actors/PunchableFlags.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

// A fan: a physics body that turns to the VIP and, once running, is pushed at
// it every physics step. Its visible body is a child: animated, or after a
// punch a ragdoll that flies off.
class FanController : public engine::Behaviour, public PunchableFlags {
 public:
  bool IsStartRun = true;
  engine::Ref<engine::Collider> StartMoveCollider;
  engine::Ref<engine::Transform> VIP;
  float force = 0;
  engine::Ref<engine::Rigidbody> rb;
  float impulseOnPunch = 0;
  engine::Ref<engine::GameObject> currentVaiant;
  // The bodies chosen at start from the game data's lists; they point into those lists (a copy
  // of a template reference would copy its path).
  const engine::TemplateRef* animVariant = nullptr;
  const engine::TemplateRef* RagdollVariant = nullptr;
  // Seconds between the punch and the removal, fixed at set-up.
  float DelayToDestry = 0;

  // A fan level with or behind the VIP pushes this much harder.
  static constexpr float CatchUpForce = 1.5f;
  // The multiplier sweep: a sphere of this radius, this far along +z, and the hits it needs.
  static constexpr float MultiplyRadius = 5;
  static constexpr float MultiplyDistance = 10;
  static constexpr int MultiplyHits = 5;

  void OnPunch(engine::Transform* fromWho) override;
  void Disactive() override;

  void OnStartRun();

  void Start() override;
  void OnDestroy() override;
  void MakeRoom() override;

 private:
  void ShowAnimVariant();
  void ShowRagdollVariant();
  void ReplaceVariant(engine::GameObject* body);
  void OnFixedUpdate();
  void OnLevelEnd(bool isWin);
  void OnRemoveUpdates();
  void OnRestart();
  void OnLevelStart(int level);
  void CheckMultiply();
  engine::Routine RemoveAfterDelay();
  void Unsubscribe();
};
