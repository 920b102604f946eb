#pragma once
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace engine::physics_detail {

// Bullet's world with soft bodies (the ropes), except that a step whose bodies all go without
// continuous collision makes no predictive contacts: Bullet would integrate every body once
// more only to find that none of them asks for a sweep.
class DynamicsWorld final : public btSoftRigidDynamicsWorld {
 public:
  using btSoftRigidDynamicsWorld::btSoftRigidDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine::physics_detail
