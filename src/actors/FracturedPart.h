#pragma once
#include "actors/PunchableFlags.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// One piece of a pre-broken prop: flies off when punched, knocks away what it
// strikes fast enough, then shrinks away.
class FracturedPart : public engine::Behaviour, public PunchableFlags {
 public:
  // Looked up again on each punch and contact: the piece may lose its body.
  engine::Rigidbody* rb = nullptr;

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
