#pragma once
#include "actors/IPunchable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// One piece of a pre-broken prop: flies off when punched, knocks away what it
// strikes fast enough, then shrinks away.
class FracturedPart : public engine::Behaviour, public IPunchable {
 public:
  // Looked up again on each punch and contact: the piece may lose its body.
  engine::Rigidbody* rb = nullptr;
  bool isUsedByPlayer = false;
  bool isUsedByVIP = false;

  bool IsUsedByPlayer() const override { return isUsedByPlayer; }
  void SetIsUsedByPlayer(bool value) override { isUsedByPlayer = value; }
  bool IsUsedByVIP() const override { return isUsedByVIP; }
  void SetIsUsedByVIP(bool value) override { isUsedByVIP = value; }
  void OnPunch(engine::Transform* fromWho) override;
  void Disactive() override;

  void OnTriggerEnter(engine::Collider& other) override;

  // Faster than this (units per second) a piece knocks away what it strikes.
  static constexpr float PunchSpeed = 2;
  // The impulse a punch gives a piece, away from the hitter.
  static constexpr float PunchImpulse = 10;

 private:
  engine::Routine ShrinkAndRemove();
};
