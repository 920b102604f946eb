#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One collider found by a query. The pointer is good for the current frame;
// keep a Ref<Collider> to hold on to it longer.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0, 0, 0};   // where the query touched it (for starting overlaps: a point inside)
  Vector3 normal{0, 0, 0};  // pointing from the collider towards the query
  float distance = 0;       // along the query's direction; 0 for colliders overlapping at the start

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

// Whether queries report triggers.
enum class QueryTriggerInteraction { Collide, Ignore };

}  // namespace engine
