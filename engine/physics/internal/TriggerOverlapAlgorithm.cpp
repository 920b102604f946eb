#include "engine/physics/internal/TriggerOverlapAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <limits>
#include <new>

namespace engine::physics_detail {

namespace {

// A sphere or a capsule is a segment grown by its margin (a sphere: a segment of no length).
struct Rounded {
  btVector3 a, b;
};

bool AsRounded(const btConvexShape& shape, const btTransform& pose, Rounded& out) {
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    out = {pose.getOrigin(), pose.getOrigin()};
    return true;
  }
  if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    out = {pose.getOrigin() - axis, pose.getOrigin() + axis};
    return true;
  }
  return false;
}

// Squared distance between segments p0-p1 and q0-q1 (Ericson, Real-Time Collision Detection, 5.1.9).
btScalar SegmentSegmentSq(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
  btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, t = 0;
  const btScalar eps = btScalar(1e-12);
  if (a <= eps && e <= eps) return r.dot(r);
  if (a <= eps) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    btScalar c = d1.dot(r);
    if (e <= eps) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  btVector3 gap = (p0 + d1 * s) - (q0 + d2 * t);
  return gap.dot(gap);
}

// Squared distance between segment a-b and the box [-half, half], exactly: along the segment the
// squared distance is a quadratic between the points where it crosses a face plane.
btScalar SegmentBoxSq(const btVector3& a, const btVector3& b, const btVector3& half) {
  btVector3 d = b - a;
  btScalar ts[8];
  int n = 0;
  ts[n++] = 0;
  ts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (btScalar side : {-half[i], half[i]}) {
      btScalar t = (side - a[i]) / d[i];
      if (t > 0 && t < 1) ts[n++] = t;
    }
  }
  std::sort(ts, ts + n);
  btScalar best = std::numeric_limits<btScalar>::max();
  for (int k = 0; k + 1 < n; ++k) {
    btScalar t0 = ts[k], t1 = ts[k + 1], mid = (t0 + t1) / 2;
    btScalar qa = 0, qb = 0, qc = 0;  // qa t² + qb t + qc
    for (int i = 0; i < 3; ++i) {
      btScalar x = a[i] + mid * d[i];
      if (x >= -half[i] && x <= half[i]) continue;
      btScalar o = a[i] - (x > half[i] ? half[i] : -half[i]);
      qa += d[i] * d[i];
      qb += 2 * d[i] * o;
      qc += o * o;
    }
    btScalar t = qa > 0 ? btClamped(-qb / (2 * qa), t0, t1) : t0;
    best = std::min(best, (qa * t + qb) * t + qc);
  }
  return std::max(best, btScalar(0));
}

// The squared distance between the cores of two shapes, for the pairs it knows: box, sphere,
// capsule, except box against box. False for the others.
bool CoreDistanceSq(const btConvexShape& s0, const btTransform& p0, const btConvexShape& s1, const btTransform& p1,
                    btScalar& out) {
  Rounded r0, r1;
  bool round0 = AsRounded(s0, p0, r0), round1 = AsRounded(s1, p1, r1);
  if (round0 && round1) {
    out = SegmentSegmentSq(r0.a, r0.b, r1.a, r1.b);
    return true;
  }
  auto boxAgainst = [&](const btConvexShape& box, const btTransform& pose, const Rounded& r) {
    btVector3 half = static_cast<const btBoxShape&>(box).getHalfExtentsWithoutMargin();
    btTransform inverse = pose.inverse();
    out = SegmentBoxSq(inverse * r.a, inverse * r.b, half);
    return true;
  };
  if (round1 && s0.getShapeType() == BOX_SHAPE_PROXYTYPE) return boxAgainst(s0, p0, r1);
  if (round0 && s1.getShapeType() == BOX_SHAPE_PROXYTYPE) return boxAgainst(s1, p1, r0);
  return false;
}

}  // namespace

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
  btScalar margins = shape0->getMargin() + shape1->getMargin();
  // Boxes, spheres and capsules directly; anything else through GJK.
  if (btScalar coreSq; CoreDistanceSq(*shape0, pose0, *shape1, pose1, coreSq)) {
    if (coreSq <= margins * margins) {
      btVector3 middle = (pose0.getOrigin() + pose1.getOrigin()) * btScalar(0.5);
      result->addContactPoint(btVector3(0, 1, 0), middle, btSqrt(coreSq) - margins);
    }
    if (ownManifold_) result->refreshContactPoints();
    return;
  }
  // The distance between the shapes' cores; each shape is its core grown by its margin.
  btGjkEpaSolver2::sResults gap;
  btVector3 guess = pose1.getOrigin() - pose0.getOrigin();
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  bool separated = btGjkEpaSolver2::Distance(shape0, pose0, shape1, pose1, guess, gap);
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
