#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
namespace physics_detail {
class Simulation;
}

// The world's physics: a Bullet simulation stepped once per fixed step, after
// every FixedUpdate. Each step: transforms are pushed to the bodies, the
// simulation steps, dynamic bodies write their transforms, then trigger-begin
// calls and rope contacts go out. Single-threaded and deterministic.
class PhysicsWorld final : public WorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics of the current world (made on first use).
  static PhysicsWorld& Current();

  Vector3 gravity() const;
  void setGravity(const Vector3& gravity);

  // Layers 0..31; all pairs collide until told otherwise. Queries ignore this
  // table: they take a layer mask of their own.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // The layers that `layer` collides with, as a mask.
  uint32_t CollisionMask(int layer) const;

  // Every collider a sphere touches as it moves from `origin` along `direction`
  // for `maxDistance`, those overlapping at the start included, one hit per
  // collider, nearest first.
  std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                        float maxDistance, uint32_t layerMask = ~0u,
                                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The same into the simulation's own list (see Physics::SphereCastAllShared).
  const std::vector<RaycastHit>& SphereCastAllShared(
      const Vector3& origin, float radius, const Vector3& direction, float maxDistance, uint32_t layerMask = ~0u,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = ~0u,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The nearest collider along the ray, if any within maxDistance.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               uint32_t layerMask = ~0u, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Pushes pending changes (new or changed colliders and bodies, moved
  // transforms) into the simulation. Steps and queries do this themselves.
  void SyncTransforms();
  // Between levels: what a step draws on mid-play (Bullet's blocks for bodies, joints and
  // touching pairs, the pair array, the solver's work arrays, the ropes' distance cells, query
  // results) made ahead, for what the level holds and twice the most needed so far.
  void ReserveAhead() override;
  // One step of `dt` seconds; the fixed-step hook calls it with Time.fixedDeltaTime.
  void Simulate(float dt);
  uint64_t stepCount() const;

  physics_detail::Simulation& simulation() { return *simulation_; }

 private:
  // Every sweep's work, into `hits` (cleared first).
  void SweepInto(std::vector<RaycastHit>& hits, const Vector3& origin, float radius, const Vector3& direction,
                 float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
  World& world_;
  int hook_ = 0;
  std::unique_ptr<physics_detail::Simulation> simulation_;
};

}  // namespace engine
