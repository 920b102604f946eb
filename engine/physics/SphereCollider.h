/*
 * A collider described by one radius, changed through setRadius and read back by shape().
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
