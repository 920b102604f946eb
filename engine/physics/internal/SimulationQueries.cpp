// Sphere sweeps, overlaps and rays against the colliders in the world.
#include <algorithm>
#include <cmath>

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {

namespace {

// Finds which colliders a moving sphere touches and which one a ray meets first. Both queries
// filter twice, per proxy in ProxyMayMatch and then per collider in ColliderMatches, because one
// body can hold colliders on several layers. SphereCast tests a capsule covering the whole path to
// learn what is touched, sweeps the sphere to learn how far along, and merges the two lists by
// collider id. Those lists are members of Simulation reused from call to call, so one SphereCast
// must not start inside another.
constexpr float kLongestQuery = 1e4f;

// Queries see colliders by their own layer (a body's proxy carries all of its
// colliders' layers) and ignore the collision matrix.
bool ProxyMayMatch(const btBroadphaseProxy* proxy, uint32_t layerMask, bool withTriggers) {
  if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // Other kinds, such as ropes, are dropped here, before a hit on them could reach ColliderAt.
  if (KindOf(object) != RecordKind::Collider && KindOf(object) != RecordKind::Body) return false;
  return withTriggers || object->hasContactResponse();
}

// Repeats the layer and trigger tests for the single collider. A body with colliders on layers 0
// and 3 passes the proxy test for mask 8 (1 << 3), yet its layer 0 collider must still be refused
// here.
bool ColliderMatches(const ColliderRecord* c, uint32_t layerMask, bool withTriggers) {
  return c && c->component && (layerMask & (1u << c->layer)) && (withTriggers || !c->trigger);
}

// Keeps every touching point of the query shape, tagged with its collider.
class TouchCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  TouchCollector(const btCollisionObject* query, uint32_t layerMask, bool withTriggers,
                 std::vector<Simulation::QueryPoint>& out)
      : query_(query), layerMask_(layerMask), withTriggers_(withTriggers), out_(out) {
    m_collisionFilterGroup = -1;  // the default group would skip objects whose mask lacks bit 1
    m_collisionFilterMask = -1;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyMayMatch(proxy, layerMask_, withTriggers_);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are merely close; a positive distance is a gap, not a touch.
    if (point.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order, so the other side's object, child index and
    // normal direction all depend on this.
    bool queryFirst = w0->getCollisionObject() == query_;
    const btCollisionObject* other = queryFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRecord* c = Simulation::ColliderAt(other, queryFirst ? index1 : index0);
    if (!ColliderMatches(c, layerMask_, withTriggers_)) return 0;
    // The normal on B points from B to A.
    if (queryFirst)
      out_.push_back({c, 0, point.m_positionWorldOnB, point.m_normalWorldOnB});
    else
      out_.push_back({c, 0, point.m_positionWorldOnA, -point.m_normalWorldOnB});
    return 0;
  }

 private:
  const btCollisionObject* query_;
  uint32_t layerMask_;
  bool withTriggers_;
  std::vector<Simulation::QueryPoint>& out_;
};

// Every first meeting of a moving sphere with a collider (starting overlaps are not among them).
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(uint32_t layerMask, bool withTriggers, std::vector<Simulation::QueryPoint>& out)
      : layerMask_(layerMask), withTriggers_(withTriggers), out_(out) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyMayMatch(proxy, layerMask_, withTriggers_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // For a compound the child index arrives in the triangle field; -1 stands for no shape
    // information.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = Simulation::ColliderAt(result.m_hitCollisionObject, child);
    if (ColliderMatches(c, layerMask_, withTriggers_)) {
      btVector3 normal = normalInWorldSpace
                             ? result.m_hitNormalLocal
                             : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      out_.push_back({c, static_cast<float>(result.m_hitFraction), result.m_hitPointLocal, normal});
    }
    // The closest fraction is left untouched at 1 as well, so a near hit does not shorten the
    // sweep and hide the ones behind it.
    return 1;  // keep looking: every collider counts, not just the nearest
  }

 private:
  uint32_t layerMask_;
  bool withTriggers_;
  std::vector<Simulation::QueryPoint>& out_;
};

class NearestRay final : public btCollisionWorld::RayResultCallback {
 public:
  NearestRay(uint32_t layerMask, bool withTriggers) : layerMask_(layerMask), withTriggers_(withTriggers) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyMayMatch(proxy, layerMask_, withTriggers_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // A compound's child index comes as the "triangle" index.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = Simulation::ColliderAt(result.m_collisionObject, child);
    // A refused hit returns the old fraction, so a collider outside the mask does not shorten the
    // ray and hide what lies behind it. On a tie the first one found stays.
    if (!ColliderMatches(c, layerMask_, withTriggers_) || result.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    collider = c;
    return m_closestHitFraction;
  }
  ColliderRecord* collider = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  uint32_t layerMask_;
  bool withTriggers_;
};

// Turns +z onto `direction`.
btQuaternion ZTo(const btVector3& direction) {
  btVector3 z(0, 0, 1);
  btScalar d = z.dot(direction);
  if (d > 1 - 1e-6f) return btQuaternion::getIdentity();
  // Opposite directions have no single shortest arc, so a half turn about y is chosen; it takes
  // (0, 0, 1) to (0, 0, -1).
  if (d < -1 + 1e-6f) return btQuaternion(btVector3(0, 1, 0), SIMD_PI);
  return shortestArcQuat(z, direction);
}

}  // namespace

void Simulation::SphereCast(std::vector<RaycastHit>& hits, const Vector3& origin, float radius,
                            const Vector3& direction, float maxDistance, uint32_t layerMask, bool withTriggers) {
  hits.clear();
  radius = std::max(radius, 1e-4f);
  // Infinity becomes the longest query, 10000, while NaN and negative infinity fail the comparison
  // and give 0.
  float length = std::isfinite(maxDistance) ? std::clamp(maxDistance, 0.0f, kLongestQuery)
                                            : (maxDistance > 0 ? kLongestQuery : 0.0f);
  btVector3 dir = ToBt(direction);
  // Written as a negation so that a NaN direction is caught too. Without a usable direction the
  // cast becomes an overlap test at the origin.
  if (!(dir.length2() > 1e-12f)) {
    dir = btVector3(0, 0, 1);
    length = 0;
  }
  dir.normalize();

  // The swept volume is a capsule from the start sphere to the end sphere.
  btCollisionObject query;
  btSphereShape sphere(radius);
  // The capsule's height is the distance between the centres of its end spheres: radius 0.5 and
  // length 4 give a shape 5 long. Placed halfway along the path, its end spheres sit exactly on
  // the start and end positions.
  btCapsuleShapeZ capsule(radius, length);
  btVector3 start = ToBt(origin);
  if (length > 0) {
    query.setCollisionShape(&capsule);
    query.setWorldTransform(btTransform(ZTo(dir), start + dir * (length * 0.5f)));
  } else {
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), start));
  }
  touches_.clear();
  TouchCollector collector(&query, layerMask, withTriggers, touches_);
  dynamics_->contactTest(&query, collector);
  swept_.clear();
  if (length > 0) {
    SweepCollector sweep(layerMask, withTriggers, swept_);
    btTransform from(btQuaternion::getIdentity(), start), to(btQuaternion::getIdentity(), start + dir * length);
    dynamics_->convexSweepTest(&sphere, from, to, sweep);
  }
  peakTouches_.Note(touches_);
  peakSwept_.Note(swept_);

  // One hit per collider that the volume touches: where the sphere first meets
  // it, or at distance 0 when it is already there at the start.
  auto byCollider = [](const QueryPoint& a, const QueryPoint& b) {
    // Within one collider the smallest fraction comes first, so the merge below can take the first
    // entry of each run.
    return a.collider->id != b.collider->id ? a.collider->id < b.collider->id : a.fraction < b.fraction;
  };
  std::sort(touches_.begin(), touches_.end(), byCollider);
  std::sort(swept_.begin(), swept_.end(), byCollider);
  queryHits_.clear();
  size_t s = 0;
  // Walks both id-sorted lists together; s never has to move back. With length 10, touches on ids
  // 2, 2, 5 and sweep hits on id 2 at 0.3 and 0.7 give collider 2 at distance 3 and collider 5 at
  // distance 0.
  for (size_t i = 0; i < touches_.size(); ++i) {
    const QueryPoint& touch = touches_[i];
    if (i > 0 && touches_[i - 1].collider == touch.collider) continue;
    while (s < swept_.size() && swept_[s].collider->id < touch.collider->id) ++s;
    // A touched collider without a sweep hit counts as overlapping from the start; its touch point
    // carries fraction 0.
    const QueryPoint& best = s < swept_.size() && swept_[s].collider == touch.collider ? swept_[s] : touch;
    RaycastHit hit;
    hit.collider = touch.collider->component;
    hit.point = ToGlm(best.point);
    hit.normal = ToGlm(best.normal);
    hit.distance = best.fraction * length;
    queryHits_.push_back({touch.collider->id, hit});
  }
  peakQueryHits_.Note(queryHits_);
  // Nearest first; equal distances in collider order, as they were gathered (a plain sort on
  // both keys takes no buffer, where a stable one would).
  std::sort(queryHits_.begin(), queryHits_.end(), [](const QueryHit& a, const QueryHit& b) {
    return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.id < b.id;
  });
  for (const QueryHit& h : queryHits_) hits.push_back(h.hit);
}

// Writes to hit only on success; on false the caller's value is left as it was.
bool Simulation::Raycast(RaycastHit& hit, const Vector3& origin, const Vector3& direction, float maxDistance,
                         uint32_t layerMask, bool withTriggers) {
  btVector3 dir = ToBt(direction);
  if (!(dir.length2() > 1e-12f)) return false;
  dir.normalize();
  float length = std::isfinite(maxDistance) ? std::clamp(maxDistance, 0.0f, kLongestQuery)
                                            : (maxDistance > 0 ? kLongestQuery : 0.0f);
  if (length <= 0) return false;
  btVector3 from = ToBt(origin), to = from + dir * length;
  NearestRay ray(layerMask, withTriggers);
  dynamics_->rayTest(from, to, ray);
  if (!ray.collider) return false;
  hit.collider = ray.collider->component;
  hit.distance = ray.m_closestHitFraction * length;
  // The fraction is relative to the clamped length: 0.25 of a ray 20 long gives distance 5, and
  // the point is found by walking that far from the origin.
  hit.point = ToGlm(from + dir * hit.distance);
  hit.normal = ToGlm(ray.normal.normalized());
  return true;
}

}  // namespace engine::physics_detail
