/*
 * Keeps the joint's settings on the component and, while a simulation record exists, tells the
 * simulation of each change: a new connected body asks for a reconnect, a new drive or target only
 * for the drive to be applied again.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/physics/internal/SimulationLink.h"

namespace engine {

template class SimulatedComponent<Component, physics_detail::JointRecord>;

void ConfigurableJoint::setConnectedBody(const Ref<Rigidbody>& body) {
  connectedBody_ = body;
  // Remembers that a body was given, so a reference that empties later can be told from one never
  // set.
  hasConnectedBody_ = body.Get() != nullptr;
  if (record_) world_->simulation().ReconnectJoint(record_);
}

void ConfigurableJoint::setAngularDrive(const JointDrive& drive) {
  angularDrive_ = drive;
  if (record_) world_->simulation().ApplyJointDrive(record_);
}

void ConfigurableJoint::setTargetRotation(const Quaternion& rotation) {
  targetRotation_ = rotation;
  if (record_) world_->simulation().ApplyJointDrive(record_);
}

bool ConfigurableJoint::IsConnected() const {
  // Syncs first, so that the answer takes pending changes into account.
  if (record_) world_->SyncTransforms();
  return record_ && record_->inWorld;
}

}  // namespace engine
