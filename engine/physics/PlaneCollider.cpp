#include "engine/physics/PlaneCollider.h"

namespace engine {

ColliderShape PlaneCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Plane;
  s.center = center();
  return s;
}

}  // namespace engine
