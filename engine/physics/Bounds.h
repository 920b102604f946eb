/*
 * Describes a box by centre and full size and derives its corners on each call; points on the
 * faces count as contained.
 */
#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct PhysicsBounds {
  Vector3 center{0, 0, 0};
  Vector3 size{0, 0, 0};
  Vector3 min() const { return center - size * 0.5f; }
  Vector3 max() const { return center + size * 0.5f; }
  bool Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
};

}  // namespace engine
