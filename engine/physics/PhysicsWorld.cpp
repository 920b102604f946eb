/*
 * Runs the physics of one world and answers queries about it, handing the work to the Simulation
 * it owns. The constructor hooks Simulate into the world's physics step. Queries first push
 * pending changes into the simulation, so they see what has moved since the last step. Both sphere
 * casts and the overlap test share SweepInto and differ only in where the hits go.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletAllocator.h"
#include "engine/physics/internal/Simulation.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), simulation_(std::make_unique<physics_detail::Simulation>(world)) {
  // The callback captures this, so the destructor has to remove the hook. The step length is read
  // from the clock on each call, so a new fixedDeltaTime counts from the next step.
  hook_ = world_.AddHook(FrameHook::PhysicsStep, [this] { Simulate(world_.clock().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() { world_.RemoveHook(hook_); }

PhysicsWorld& PhysicsWorld::Current() { return World::Current().Service<PhysicsWorld>(); }

Vector3 PhysicsWorld::gravity() const { return simulation_->gravity(); }

void PhysicsWorld::setGravity(const Vector3& gravity) { simulation_->setGravity(gravity); }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  simulation_->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  // Must come before the shift below, which is defined only for 0 to 31.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  // A clear bit means the pair is ignored: if layerA's mask is 0xFFFFFFF7, bit 3 is clear, so
  // layerB 3 gives true and layerB 4 gives false.
  return (simulation_->CollisionMask(layerA) & (1u << layerB)) == 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
  return layer < 0 || layer > 31 ? 0 : simulation_->CollisionMask(layer);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  SweepInto(hits, origin, radius, direction, maxDistance, layerMask, triggers);
  return hits;
}

void PhysicsWorld::SweepInto(std::vector<RaycastHit>& hits, const Vector3& origin, float radius,
                             const Vector3& direction, float maxDistance, uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
  // Has to precede the cast, or colliders moved since the last step would be tested in their old
  // places.
  simulation_->SyncTransforms();
  simulation_->SphereCast(hits, origin, radius, direction, maxDistance, layerMask,
                          triggers == QueryTriggerInteraction::Collide);
}

const std::vector<RaycastHit>& PhysicsWorld::SphereCastAllShared(const Vector3& origin, float radius,
                                                                 const Vector3& direction, float maxDistance,
                                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Reusing one list spares an allocation, but each call wipes the hits of the one before.
  std::vector<RaycastHit>& hits = simulation_->sharedHits();
  SweepInto(hits, origin, radius, direction, maxDistance, layerMask, triggers);
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  // An overlap is a sweep of length 0, so only colliders touching the sphere where it starts are
  // found. The direction is an arbitrary unit vector.
  SweepInto(hits, center, radius, Vector3(0, 0, 1), 0, layerMask, triggers);
  std::vector<Collider*> colliders;
  colliders.reserve(hits.size());
  // The sweep gives one hit per collider, so no pointer is repeated.
  for (const RaycastHit& h : hits) colliders.push_back(h.collider);
  return colliders;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  simulation_->SyncTransforms();
  return simulation_->Raycast(hit, origin, direction, maxDistance, layerMask,
                              triggers == QueryTriggerInteraction::Collide);
}

void PhysicsWorld::SyncTransforms() { simulation_->SyncTransforms(); }
void PhysicsWorld::ReserveAhead() {
  simulation_->ReserveAhead();
  physics_detail::BulletAllocator::TopUp();
}

void PhysicsWorld::Simulate(float dt) { simulation_->Step(dt); }

uint64_t PhysicsWorld::stepCount() const { return simulation_->stepCount(); }

}  // namespace engine
