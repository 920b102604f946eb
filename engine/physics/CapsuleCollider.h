#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; height is end to end, hemispheres included.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int direction() const { return direction_; }
  void setDirection(int axis);  // 0 x, 1 y, 2 z
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
