/*
 * Describes the plane by the collider's shared settings alone, adding no size.
 */
#include "engine/physics/PlaneCollider.h"

namespace engine {

ColliderShape PlaneCollider::shape() const { return BaseShape(ColliderShape::Kind::Plane); }

}  // namespace engine
