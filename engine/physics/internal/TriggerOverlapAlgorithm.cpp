#include "engine/physics/internal/TriggerOverlapAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <new>

namespace engine::physics_detail {

// It lives in the dispatcher's pool of algorithms, whose cells fit the convex-convex one.
static_assert(sizeof(TriggerOverlapAlgorithm) <= sizeof(btConvexConvexAlgorithm));

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(ci.m_manifold) {}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                               btManifoldResult* result) {
  if (!manifold_) {
    manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    ownManifold_ = true;
  }
  result->setPersistentManifold(manifold_);
  auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
  auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
  const btTransform& pose0 = body0->getWorldTransform();
  const btTransform& pose1 = body1->getWorldTransform();
  // The distance between the shapes' cores; each shape is its core grown by its margin.
  btGjkEpaSolver2::sResults gap;
  btVector3 guess = pose1.getOrigin() - pose0.getOrigin();
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  bool separated = btGjkEpaSolver2::Distance(shape0, pose0, shape1, pose1, guess, gap);
  btScalar margins = shape0->getMargin() + shape1->getMargin();
  if (!separated) {
    // Cores overlap (or the search gave up touching): a point between the two, inside both.
    btVector3 middle = (pose0.getOrigin() + pose1.getOrigin()) * btScalar(0.5);
    result->addContactPoint(btVector3(0, 1, 0), middle, -margins);
  } else if (gap.distance <= margins) {
    // normal from shape 1 towards shape 0; the point on shape 1's surface.
    btVector3 point = gap.witnesses[1] + gap.normal * shape1->getMargin();
    result->addContactPoint(gap.normal, point, gap.distance - margins);
  }
  if (ownManifold_) result->refreshContactPoints();
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* TriggerOverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
  return new (memory) TriggerOverlapAlgorithm(ci, body0, body1);
}

}  // namespace engine::physics_detail
