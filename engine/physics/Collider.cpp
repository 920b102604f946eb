/*
 * Passes changes of a collider's shape, surface, trigger flag and parent on to the simulation that
 * holds its record. While record_ is null the setters just store their values, attachedRigidbody
 * gives null and bounds gives a zero-size box at the transform's position.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/physics/internal/SimulationLink.h"

namespace engine {

template class SimulatedComponent<Behaviour, physics_detail::ColliderRecord>;

void Collider::OnTransformParentChanged() {
  if (record_) world_->simulation().ColliderReattach(record_, false);
}

void Collider::setIsTrigger(bool trigger) {
  // Setting the same value again returns early and spares the simulation a reattach.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (record_) world_->simulation().ColliderReattach(record_, true);
}

void Collider::setCenter(const Vector3& center) { SetShapeValue(center_, center); }
void Collider::setFriction(float friction) { SetShapeValue(friction_, friction); }
void Collider::setBounciness(float bounciness) { SetShapeValue(bounciness_, bounciness); }

ColliderShape Collider::BaseShape(ColliderShape::Kind kind) const {
  ColliderShape s;
  s.kind = kind;
  s.center = center_;
  return s;
}

void Collider::ShapeChanged() {
  if (record_) world_->simulation().ColliderShapeChanged(record_);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!record_) return nullptr;
  // Until the record is resolved its body field is not relied on, and the body is searched for
  // instead.
  physics_detail::BodyRecord* body = record_->resolved ? record_->body : physics_detail::Simulation::FindBodyFor(*this);
  return body ? body->component : nullptr;
}

PhysicsBounds Collider::bounds() const {
  if (!record_) return {transform().position(), Vector3(0)};
  world_->SyncTransforms();
  // Tested again because record_ may have become null during the sync, and it is dereferenced
  // next.
  if (!record_) return {transform().position(), Vector3(0)};
  return world_->simulation().BoundsOf(*record_);
}

}  // namespace engine
