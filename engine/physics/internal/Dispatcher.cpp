/*
 * Picks the algorithm for a pair of touching boxes: an overlap test for convex pairs where a side
 * has no contact response, Bullet's own choice for the rest.
 */
#include "engine/physics/internal/Dispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

btCollisionAlgorithm* Dispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1,
                                                btPersistentManifold* sharedManifold,
                                                ebtDispatcherQueryType queryType) {
  const btCollisionObject* o0 = body0->getCollisionObject();
  const btCollisionObject* o1 = body1->getCollisionObject();
  // The shapes come from the wrappers, not the objects, so a compound's convex child qualifies
  // although the whole compound does not. Closest-point queries fail the first test and go to
  // Bullet.
  if (queryType == BT_CONTACT_POINT_ALGORITHMS && (!o0->hasContactResponse() || !o1->hasContactResponse()) &&
      body0->getCollisionShape()->isConvex() && body1->getCollisionShape()->isConvex()) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = sharedManifold;
    return triggerOverlap_.CreateCollisionAlgorithm(ci, body0, body1);
  }
  return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

}  // namespace engine::physics_detail
