/*
 * Forwards each static call to the physics service of the current world. The service is looked up
 * afresh every time and nothing is kept here, so calls follow a change of current world. As the
 * service is made on first use, even a plain getter may create it.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }

void Physics::setGravity(const Vector3& gravity) { PhysicsWorld::Current().setGravity(gravity); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(layerA, layerB, ignore);
}

// Layers outside 0..31 give false, the same answer as for a pair that collides.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  return PhysicsWorld::Current().GetIgnoreLayerCollision(layerA, layerB);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

// Returns a reference to a list the simulation owns, which the next shared sweep overwrites. Copy
// whatever must outlive that, or use SphereCastAll, which returns a list of its own.
const std::vector<RaycastHit>& Physics::SphereCastAllShared(const Vector3& origin, float radius,
                                                            const Vector3& direction, float maxDistance,
                                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().SphereCastAllShared(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine
