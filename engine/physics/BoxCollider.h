/*
 * Declares a collider whose only state of its own is a size, 1 on each axis until set.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 size() const { return size_; }
  void setSize(const Vector3& size);
  ColliderShape shape() const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
