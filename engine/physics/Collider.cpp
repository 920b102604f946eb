#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/physics/internal/SimulationLink.h"

namespace engine {

Collider::~Collider() { physics_detail::LeaveSimulation(record_, world_, &physics_detail::Simulation::RemoveCollider); }
void Collider::OnEnable() {
  physics_detail::JoinSimulation(*this, record_, world_, &physics_detail::Simulation::AddCollider);
}
void Collider::OnDisable() {
  physics_detail::LeaveSimulation(record_, world_, &physics_detail::Simulation::RemoveCollider);
}

void Collider::OnTransformParentChanged() {
  if (record_) world_->simulation().ColliderReattach(record_, false);
}

void Collider::setIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (record_) world_->simulation().ColliderReattach(record_, true);
}

void Collider::setCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::setFriction(float friction) {
  friction_ = friction;
  ShapeChanged();
}

void Collider::setBounciness(float bounciness) {
  bounciness_ = bounciness;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (record_) world_->simulation().ColliderShapeChanged(record_);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!record_) return nullptr;
  physics_detail::BodyRecord* body = record_->resolved ? record_->body : physics_detail::Simulation::FindBodyFor(*this);
  return body ? body->component : nullptr;
}

PhysicsBounds Collider::bounds() const {
  if (!record_) return {transform().position(), Vector3(0)};
  world_->SyncTransforms();
  if (!record_) return {transform().position(), Vector3(0)};
  return world_->simulation().BoundsOf(*record_);
}

}  // namespace engine
