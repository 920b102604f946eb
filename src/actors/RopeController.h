#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/RopeTypes.h"

namespace engine {
class Collider;
class Rope;
class RopeSolver;
}  // namespace engine

// Tears its rope where something first touches it: at each physics step's
// first close contact it switches the companion collider off, cuts the element
// at the touching particle and has the rope rebuild itself.
class RopeController : public engine::Behaviour {
 public:
  engine::Ref<engine::Rope> rope;
  engine::Ref<engine::Collider> coll;
  engine::Ref<engine::RopeSolver> solver;

  // Closer than this (strictly) a contact counts as a touch.
  static constexpr float TouchDistance = 0.01f;

  void Awake() override;

 private:
  void OnRopeCollision(const std::vector<engine::RopeContact>& contacts);
};
