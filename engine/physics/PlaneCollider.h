#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An endless flat ground: the plane through the object's origin (plus centre)
// facing the object's up. Always static, even below a Rigidbody: nothing can
// move what has no edge. It costs far less to stand on than a big box.
class PlaneCollider final : public Collider {
 public:
  ColliderShape shape() const override;
};

}  // namespace engine
