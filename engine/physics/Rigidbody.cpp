/*
 * Stores a body's settings and passes forces, velocities and poses to its Bullet body. Settings
 * may be changed at any time, as they are kept here and applied only if a record exists. Velocity
 * and force calls, by contrast, are dropped without a record or while the body is kinematic. Pose
 * calls without a record work on the transform instead. With one, setPosition and setRotation
 * teleport, while MovePosition and MoveRotation leave a target in the record for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/physics/internal/SimulationLink.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

template class SimulatedComponent<Component, physics_detail::BodyRecord>;

void Rigidbody::SettingsChanged() {
  if (record_) world_->simulation().ApplyBodySettings(record_);
}

void Rigidbody::OnTransformParentChanged() {
  if (record_) world_->simulation().BodyReparented(record_);
}

void Rigidbody::setMass(float mass) { SetSetting(mass_, mass); }

void Rigidbody::setDrag(float drag) { SetSetting(drag_, drag); }

void Rigidbody::setAngularDrag(float drag) { SetSetting(angularDrag_, drag); }

void Rigidbody::setIsKinematic(bool kinematic) {
  // Setting the same value again is skipped, so it does not make the simulation apply all settings
  // anew.
  if (isKinematic_ != kinematic) SetSetting(isKinematic_, kinematic);
}

void Rigidbody::setUseGravity(bool use) {
  if (useGravity_ != use) SetSetting(useGravity_, use);
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) { SetSetting(constraints_, constraints); }

void Rigidbody::setFreezeRotation(bool freeze) {
  // Touches only the rotation flags; frozen position axes stay as they are.
  setConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::setSleepThreshold(float threshold) { SetSetting(sleepThreshold_, threshold); }

Vector3 Rigidbody::velocity() const { return record_ ? ToGlm(record_->body->getLinearVelocity()) : Vector3(0); }

void Rigidbody::setVelocity(const Vector3& velocity) {
  if (!record_ || isKinematic_) return;
  btRigidBody& body = *record_->body;
  // The factor removes motion along frozen axes: with a factor of (1, 0, 1), a velocity of (3, 2,
  // 0) becomes (3, 0, 0).
  body.setLinearVelocity(ToBt(velocity) * body.getLinearFactor());
  // Setting a velocity does not wake a sleeping Bullet body, and a sleeping body is not moved by
  // the step.
  body.activate();
}

Vector3 Rigidbody::angularVelocity() const { return record_ ? ToGlm(record_->body->getAngularVelocity()) : Vector3(0); }

void Rigidbody::setAngularVelocity(const Vector3& velocity) {
  if (!record_ || isKinematic_) return;
  btRigidBody& body = *record_->body;
  body.setAngularVelocity(ToBt(velocity) * body.getAngularFactor());
  body.activate();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!record_ || isKinematic_) return;
  btRigidBody& body = *record_->body;
  btVector3 f = ToBt(force);
  body.activate();
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    // Bullet will divide by mass, so the mass is multiplied in first: an acceleration of 3 with an
    // inverse mass of 0.5 becomes a force of 6.
    case ForceMode::Acceleration: body.applyCentralForce(f / body.getInvMass()); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (!record_ || isKinematic_) return;
  btRigidBody& body = *record_->body;
  btVector3 f = ToBt(force);
  // Bullet expects the point as an offset from the centre of mass, along world axes. A zero offset
  // gives no spin.
  btVector3 arm = ToBt(worldPoint) - body.getCenterOfMassPosition();
  body.activate();
  switch (mode) {
    case ForceMode::Force: body.applyForce(f, arm); break;
    case ForceMode::Acceleration: body.applyForce(f / body.getInvMass(), arm); break;
    case ForceMode::Impulse: body.applyImpulse(f, arm); break;
    // Scaling by mass makes the linear change independent of it, but the spin still depends on the
    // body's inertia.
    case ForceMode::VelocityChange: body.applyImpulse(f / body.getInvMass(), arm); break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!record_ || isKinematic_) return;
  btRigidBody& body = *record_->body;
  btVector3 t = ToBt(torque);
  body.activate();
  // Finds the torque that yields a wanted angular acceleration: v is turned into body axes, scaled
  // by the inertia about each, and turned back. For an unrotated body with inverse inertia (0.5,
  // 0.25, 0), v = (1, 1, 1) gives (2, 4, 0).
  auto timesInertia = [&body](const btVector3& v) {
    // World inertia times v; a frozen axis (no inverse inertia) takes nothing.
    const btVector3& inv = body.getInvInertiaDiagLocal();
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    return r * (inertia * (r.transpose() * v));
  };
  switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    case ForceMode::Acceleration: body.applyTorque(timesInertia(t)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
      break;
  }
}

Vector3 Rigidbody::position() const {
  // A record alone is not enough: until the body is in the world, the transform supplies the pose.
  if (record_ && record_->inWorld) return ToGlm(record_->body->getWorldTransform().getOrigin());
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  // Normalised because the quaternion is derived from a rotation matrix and rounding can leave it
  // slightly off unit length.
  if (record_ && record_->inWorld) return glm::normalize(ToGlm(record_->body->getWorldTransform().getRotation()));
  return transform().rotation();
}

void Rigidbody::setPosition(const Vector3& position) {
  if (record_)
    world_->simulation().Teleport(record_, &position, nullptr);
  else
    transform().setPosition(position);
}

void Rigidbody::setRotation(const Quaternion& rotation) {
  if (record_)
    world_->simulation().Teleport(record_, nullptr, &rotation);
  else
    transform().setRotation(rotation);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!record_) {
    transform().setPosition(position);
    return;
  }
  // The first move starts from the body's current pose, so the part not given stays unchanged. If
  // a move is already pending its target is kept, so MovePosition and MoveRotation combine in
  // either order, while a second MovePosition replaces the first.
  if (!record_->pendingMove) record_->moveTarget = record_->body->getWorldTransform();
  record_->moveTarget.setOrigin(ToBt(position));
  record_->pendingMove = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!record_) {
    transform().setRotation(rotation);
    return;
  }
  if (!record_->pendingMove) record_->moveTarget = record_->body->getWorldTransform();
  record_->moveTarget.setRotation(ToBt(glm::normalize(rotation)));
  record_->pendingMove = true;
}

void Rigidbody::Sleep() {
  if (!record_ || !record_->inWorld || isKinematic_) return;
  btRigidBody& body = *record_->body;
  // Cleared so that the body does not resume its old motion when it wakes.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  // Forced, because Bullet's ordinary setter has no effect on a body in DISABLE_DEACTIVATION, the
  // state WakeUp gives to bodies with a threshold of 0.
  body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (!record_ || !record_->inWorld || isKinematic_) return;
  btRigidBody& body = *record_->body;
  // A threshold of 0 means the body never sleeps, so it gets the state that rules out
  // deactivation.
  body.forceActivationState(sleepThreshold_ > 0 ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  // Also restarts Bullet's idle timer, so the body does not doze off again at once;
  // DISABLE_DEACTIVATION survives this call.
  body.activate(true);
}

bool Rigidbody::IsSleeping() const {
  return record_ && record_->inWorld && record_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
