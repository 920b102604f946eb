#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/SimulatedComponent.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct JointRecord;
class Simulation;
}  // namespace physics_detail

enum class ConfigurableJointMotion { Locked, Limited, Free };

// The drive that turns the body towards the target rotation.
struct JointDrive {
  float maximumForce = 1000;  // strongest torque it may use, N·m; 0 switches the drive off
  float maximumSpeed = 40;    // fastest it turns towards the target, rad/s
};

// Joins the Rigidbody on this object to `connectedBody` (or to the world when
// empty). The joint frame is built from `anchor`, `axis` and `secondaryAxis`
// when the joint is first made; the drive turns this body, relative to the
// connected one and in that frame, towards `targetRotation`.
class ConfigurableJoint final : public SimulatedComponent<Component, physics_detail::JointRecord> {
 public:
  // Read when the joint is made (at the next physics step after it is enabled).
  Vector3 anchor{0, 0, 0};  // local to this object
  Vector3 axis{1, 0, 0};
  Vector3 secondaryAxis{0, 1, 0};
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  float linearLimit = 0;         // metres, for Limited linear axes
  float lowAngularXLimit = -45;  // degrees, for Limited angular axes
  float highAngularXLimit = 45;
  float angularYLimit = 45;
  float angularZLimit = 45;
  bool enableCollision = false;  // whether the two bodies still collide

  Ref<Rigidbody> connectedBody() const { return connectedBody_; }
  void setConnectedBody(const Ref<Rigidbody>& body);
  JointDrive angularDrive() const { return angularDrive_; }
  void setAngularDrive(const JointDrive& drive);
  // Stored exactly as given (it need not be normalised); the drive uses it normalised.
  Quaternion targetRotation() const { return targetRotation_; }
  void setTargetRotation(const Quaternion& rotation);

  // Whether the joint is in the simulation now (both bodies present).
  bool IsConnected() const;

 private:
  friend class physics_detail::Simulation;
  Ref<Rigidbody> connectedBody_;
  bool hasConnectedBody_ = false;  // once its body is destroyed it stays unconnected
  JointDrive angularDrive_;
  Quaternion targetRotation_{1, 0, 0, 0};
};

extern template class SimulatedComponent<Component, physics_detail::JointRecord>;

}  // namespace engine
