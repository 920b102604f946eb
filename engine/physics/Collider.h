#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
class Simulation;
}  // namespace physics_detail

// What a collider's shape is, in its object's space before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Plane };
  Kind kind = Kind::Box;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};  // box
  float radius = 0.5f;    // sphere, capsule
  float height = 2;       // capsule, end to end
  int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
  bool operator==(const ColliderShape&) const = default;
};

// A shape in the physics world. On an object with a Rigidbody, or below one,
// it is part of that body; otherwise it is static (moving its transform moves it).
// Triggers take part in no collision: they report overlaps that begin through
// OnTriggerEnter on the behaviours of both sides (and of the bodies' objects),
// when at least one side belongs to a Rigidbody.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  Vector3 center() const { return center_; }
  void setCenter(const Vector3& center);
  // Surface response: friction is multiplied with the other side's; a body
  // made of several colliders takes the values of its first one.
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The body this collider is part of; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider; empty while it is not in the simulation.
  PhysicsBounds bounds() const;
  virtual ColliderShape shape() const = 0;

 protected:
  Collider() = default;
  // Setters of derived shapes call this so the simulation rebuilds the shape.
  void ShapeChanged();
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  friend class physics_detail::Simulation;
  physics_detail::ColliderRecord* record_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  Vector3 center_{0, 0, 0};
  float friction_ = 0.6f;
  float bounciness_ = 0;
  bool isTrigger_ = false;
};

}  // namespace engine
