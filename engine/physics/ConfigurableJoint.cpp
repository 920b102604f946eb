#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"

namespace engine {

ConfigurableJoint::~ConfigurableJoint() {
  if (record_) world_->simulation().RemoveJoint(record_);
}

void ConfigurableJoint::OnEnable() {
  world_ = &PhysicsWorld::Current();
  record_ = world_->simulation().AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
  if (!record_) return;
  auto* record = record_;
  record_ = nullptr;
  world_->simulation().RemoveJoint(record);
}

void ConfigurableJoint::setConnectedBody(const Ref<Rigidbody>& body) {
  connectedBody_ = body;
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
  if (record_) world_->SyncTransforms();
  return record_ && record_->inWorld;
}

}  // namespace engine
