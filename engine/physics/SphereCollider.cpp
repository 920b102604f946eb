/*
 * Passes radius changes through SetShapeValue and adds the radius to the base shape description.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::setRadius(float radius) { SetShapeValue(radius_, radius); }

ColliderShape SphereCollider::shape() const {
  ColliderShape s = BaseShape(ColliderShape::Kind::Sphere);
  s.radius = radius_;
  return s;
}

}  // namespace engine
