#pragma once
// Static access to the current world's physics, in the shape game code expects.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static Vector3 gravity();
  static void setGravity(const Vector3& gravity);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, uint32_t layerMask = ~0u,
                                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The same into the physics world's own list, good until the next such call: its room is made
  // ahead for every collider of the level, so that a sweep in play takes no memory.
  static const std::vector<RaycastHit>& SphereCastAllShared(
      const Vector3& origin, float radius, const Vector3& direction, float maxDistance, uint32_t layerMask = ~0u,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = ~0u,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask = ~0u, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static void SyncTransforms();
};

}  // namespace engine
