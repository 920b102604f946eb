#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::setSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center();
  s.size = size_;
  return s;
}

}  // namespace engine
