/*
 * Routes size changes through SetShapeValue, so the simulation hears of them, and describes the
 * box as a ColliderShape.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::setSize(const Vector3& size) { SetShapeValue(size_, size); }

ColliderShape BoxCollider::shape() const {
  ColliderShape s = BaseShape(ColliderShape::Kind::Box);
  s.size = size_;
  return s;
}

}  // namespace engine
