#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/physics/internal/SimulationLink.h"

namespace engine {

ConfigurableJoint::~ConfigurableJoint() {
  physics_detail::LeaveSimulation(record_, world_, &physics_detail::Simulation::RemoveJoint);
}
void ConfigurableJoint::OnEnable() {
  physics_detail::JoinSimulation(*this, record_, world_, &physics_detail::Simulation::AddJoint);
}
void ConfigurableJoint::OnDisable() {
  physics_detail::LeaveSimulation(record_, world_, &physics_detail::Simulation::RemoveJoint);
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
