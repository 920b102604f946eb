// Configurable joints as Bullet 6-dof spring constraints with angular servos.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {

namespace {

// The joint frame in the body: origin at the anchor, x along `axis`, y towards `secondaryAxis`.
btTransform JointFrame(const ConfigurableJoint& joint) {
  Vector3 scale = joint.transform().lossyScale();
  btVector3 x = ToBt(joint.axis), y = ToBt(joint.secondaryAxis);
  btMatrix3x3 basis = btMatrix3x3::getIdentity();
  if (x.length2() > 1e-12f) {
    x.normalize();
    btVector3 z = x.cross(y);
    if (z.length2() < 1e-12f) z = x.cross(std::abs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1));
    z.normalize();
    y = z.cross(x);
    basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  }
  return btTransform(basis, ToBt(joint.anchor * scale));
}

void SetLimit(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion, float low, float high) {
  switch (motion) {
    case ConfigurableJointMotion::Locked: c.setLimit(axis, 0, 0); break;
    case ConfigurableJointMotion::Limited: c.setLimit(axis, low, high); break;
    case ConfigurableJointMotion::Free: c.setLimit(axis, 1, -1); break;  // lower above upper: free
  }
}

ConfigurableJointMotion AngularMotion(const ConfigurableJoint& j, int axis) {
  return axis == 0 ? j.angularXMotion : axis == 1 ? j.angularYMotion : j.angularZMotion;
}

bool AllAngularFree(const ConfigurableJoint& j) {
  return j.angularXMotion == ConfigurableJointMotion::Free && j.angularYMotion == ConfigurableJointMotion::Free &&
         j.angularZMotion == ConfigurableJointMotion::Free;
}

// The axis whose angle sits in the middle of an Euler order: near 90 degrees there the
// decomposition degenerates and the servo rows turn to NaN.
int MiddleAxis(RotateOrder order) {
  switch (order) {
    case RO_XYZ:
    case RO_ZYX: return 1;
    case RO_XZY:
    case RO_YZX: return 2;
    default: return 0;
  }
}

}  // namespace

bool Simulation::MayConnectWith(const JointRecord& j, const BodyRecord& b) {
  if (!j.waiting) return true;
  const ConfigurableJoint& joint = *j.component;
  // Its own body is the one on its object; the other is the one it names.
  return &joint.gameObject() == &b.component->gameObject() || joint.connectedBody().Get() == b.component;
}

void Simulation::TryConnect(JointRecord& j) {
  if (j.inWorld) return;
  j.waiting = true;  // until it connects below
  ConfigurableJoint& joint = *j.component;
  Rigidbody* ownBody = joint.gameObject().GetComponent<Rigidbody>();
  BodyRecord* own = ownBody ? ownBody->record_ : nullptr;
  if (!own || !own->inWorld) return;
  BodyRecord* connected = nullptr;
  if (Rigidbody* other = joint.connectedBody().Get()) {
    connected = other->record_;
    if (!connected || !connected->inWorld || connected == own) return;
  } else if (joint.hasConnectedBody_) {
    return;  // its body is gone: it does not fall back to the world
  }
  // The frames are fixed when the two bodies first meet, so later reconnections keep the target's meaning.
  if (!j.framesKnown || j.own != own || j.connected != connected) {
    j.frameOwn = JointFrame(joint);
    btTransform jointInWorld = own->body->getWorldTransform() * j.frameOwn;
    j.frameConnected = connected ? connected->body->getWorldTransform().inverse() * jointInWorld : jointInWorld;
    j.framesKnown = true;
  }
  j.own = own;
  j.connected = connected;
  btRigidBody& a = connected ? *connected->body : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, *own->body, j.frameConnected, j.frameOwn, RO_XYZ);
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  float lin = joint.linearLimit;
  SetLimit(c, 0, joint.xMotion, -lin, lin);
  SetLimit(c, 1, joint.yMotion, -lin, lin);
  SetLimit(c, 2, joint.zMotion, -lin, lin);
  SetLimit(c, 3, joint.angularXMotion, glm::radians(joint.lowAngularXLimit), glm::radians(joint.highAngularXLimit));
  SetLimit(c, 4, joint.angularYMotion, -glm::radians(joint.angularYLimit), glm::radians(joint.angularYLimit));
  SetLimit(c, 5, joint.angularZMotion, -glm::radians(joint.angularZLimit), glm::radians(joint.angularZLimit));
  dynamics_->addConstraint(&c, !joint.enableCollision);
  own->joints.push_back(&j);
  if (connected) connected->joints.push_back(&j);
  j.inWorld = true;
  j.waiting = false;
  ApplyJointDrive(&j);
}

void Simulation::Disconnect(JointRecord& j) {
  if (!j.constraint) return;
  if (j.inWorld) dynamics_->removeConstraint(j.constraint.get());
  for (BodyRecord* b : {j.own, j.connected})
    if (b) {
      auto it = std::find(b->joints.begin(), b->joints.end(), &j);
      if (it != b->joints.end()) b->joints.erase(it);
    }
  j.constraint.reset();
  j.inWorld = false;
  j.waiting = false;
}

void Simulation::ApplyJointDrive(JointRecord* j) {
  if (!j || !j->constraint) return;
  btGeneric6DofSpring2Constraint& c = *j->constraint;
  const ConfigurableJoint& joint = *j->component;
  JointDrive drive = joint.angularDrive();
  for (int axis = 0; axis < 3; ++axis) {
    int index = 3 + axis;
    bool on = drive.maximumForce > 0 && AngularMotion(joint, axis) != ConfigurableJointMotion::Locked;
    c.enableMotor(index, on);
    if (!on) continue;
    c.setServo(index, true);
    c.setTargetVelocity(index, drive.maximumSpeed);
    c.setMaxMotorForce(index, drive.maximumForce);
    // Without a firm motor ERP the servo closes only a fifth of the gap per step.
    c.setParam(BT_CONSTRAINT_ERP, 0.9f, index);
  }
  ApplyJointTarget(*j);
}

void Simulation::ApplyJointTarget(JointRecord& j) {
  if (!j.constraint) return;
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  Quaternion q = j.component->targetRotation();
  btQuaternion target = glm::dot(q, q) > 1e-12f ? ToBt(glm::normalize(q)) : btQuaternion::getIdentity();
  if (AllAngularFree(*j.component)) {
    // Turn the own frame back by the target, so the servos all aim at zero: only the
    // remaining error is decomposed, and KeepJointAwayFromGimbalLock can pick its order.
    c.setFrames(j.frameConnected, j.frameOwn * btTransform(target.inverse()));
    for (int axis = 0; axis < 3; ++axis) c.setServoTarget(3 + axis, 0);
    if (j.own) j.own->body->activate();
    if (j.connected) j.connected->body->activate();
    return;
  }
  // Let Bullet decompose the target exactly as it measures the joint: place
  // the own body where the target puts it and read the angles back.
  btTransform connectedPose = btTransform::getIdentity();
  btTransform ownPose = j.frameConnected * btTransform(target) * j.frameOwn.inverse();
  c.calculateTransforms(connectedPose, ownPose);
  btScalar angles[3] = {c.getAngle(0), c.getAngle(1), c.getAngle(2)};
  c.calculateTransforms();
  for (int axis = 0; axis < 3; ++axis) c.setServoTarget(3 + axis, angles[axis]);
  if (j.own) j.own->body->activate();
  if (j.connected) j.connected->body->activate();
}

}  // namespace engine::physics_detail

namespace engine::physics_detail {

void Simulation::KeepJointAwayFromGimbalLock(JointRecord& j) {
  if (!j.constraint || j.component->angularDrive().maximumForce <= 0 || !AllAngularFree(*j.component)) return;
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  c.calculateTransforms();
  constexpr float kSwitchAbove = 1.05f;  // about 60 degrees: well before trouble
  if (std::abs(c.getAngle(MiddleAxis(c.getRotationOrder()))) < kSwitchAbove) return;
  RotateOrder best = c.getRotationOrder();
  float bestAngle = SIMD_INFINITY;
  for (RotateOrder order : {RO_XYZ, RO_XZY, RO_YXZ, RO_YZX, RO_ZXY, RO_ZYX}) {
    c.setRotationOrder(order);
    c.calculateTransforms();
    float middle = std::abs(c.getAngle(MiddleAxis(order)));
    if (middle < bestAngle) {
      bestAngle = middle;
      best = order;
    }
  }
  c.setRotationOrder(best);
  c.calculateTransforms();
}

}  // namespace engine::physics_detail
