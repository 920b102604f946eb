#include "engine/physics/internal/DynamicsWorld.h"

namespace engine::physics_detail {

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
      btSoftRigidDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  // What Bullet's pass leaves behind when no body sweeps.
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

}  // namespace engine::physics_detail
