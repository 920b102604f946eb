/*
 * Stores radius, height and axis through SetShapeValue and copies them into a ColliderShape on
 * request.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::setRadius(float radius) { SetShapeValue(radius_, radius); }
void CapsuleCollider::setHeight(float height) { SetShapeValue(height_, height); }
// An axis outside 0 to 2 is clamped: -1 becomes 0 and 5 becomes 2.
void CapsuleCollider::setDirection(int axis) { SetShapeValue(direction_, std::clamp(axis, 0, 2)); }

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s = BaseShape(ColliderShape::Kind::Capsule);
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace engine
