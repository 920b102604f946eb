#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/SimulatedComponent.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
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
class Collider : public SimulatedComponent<Behaviour, physics_detail::ColliderRecord> {
 public:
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
  // Sets a value the shape is made from (setters of derived shapes too), so the simulation rebuilds the shape.
  template <class T>
  void SetShapeValue(T& field, const T& value) {
    field = value;
    ShapeChanged();
  }
  // The shape with what every kind has (its kind, the centre); derived shapes fill in their sizes.
  ColliderShape BaseShape(ColliderShape::Kind kind) const;
  void OnTransformParentChanged() override;

 private:
  void ShapeChanged();
  Vector3 center_{0, 0, 0};
  float friction_ = 0.6f;
  float bounciness_ = 0;
  bool isTrigger_ = false;
};

extern template class SimulatedComponent<Behaviour, physics_detail::ColliderRecord>;

}  // namespace engine
