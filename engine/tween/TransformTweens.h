#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// How a rotation tween turns.
enum class RotateMode {
  Fast,           // to the end rotation by the shortest way
  FastBeyond360,  // Euler angles interpolated one by one, so turns beyond 360 degrees happen
  WorldAxisAdd,   // the value is added around the world axes
  LocalAxisAdd,   // the value is added around the object's own axes
};

enum class TransformVector { Position, LocalPosition, LocalScale };

// Axes a vector tween writes; the others keep whatever value they have.
enum AxisMask : uint8_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxisAll = 7 };

// Moves or scales a transform, on all axes or some. The transform is the
// tween's target, so its destruction ends the tween.
class VectorTween final : public EasedTween {
 public:
  VectorTween(Transform& transform, TransformVector property, Vector3 endValue, uint8_t axes);

 protected:
  void Startup() override;
  float Distance() const override { return glm::length(change_); }
  void Apply(float amount) override;

 private:
  Vector3 Read() const;
  void Write(const Vector3& v) const;
  Transform* transform_;
  TransformVector property_;
  Vector3 end_;
  uint8_t axes_;
  Vector3 start_{};
  Vector3 change_{};
};

// Turns a transform (world or local rotation) to Euler angles, or to look at a point.
class RotationTween final : public EasedTween {
 public:
  RotationTween(Transform& transform, bool local, Vector3 eulerDegrees, RotateMode mode);
  // Turns to face `point` (fixed when the tween starts) by the shortest way.
  RotationTween(Transform& transform, Vector3 point, Vector3 up);

 protected:
  void Startup() override;
  float Distance() const override;
  void Apply(float amount) override;

 private:
  Quaternion Read() const;
  void Write(const Quaternion& q) const;
  Transform* transform_;
  bool local_;
  Vector3 value_;
  RotateMode mode_;
  std::optional<Vector3> lookPoint_;
  Vector3 up_{0, 1, 0};
  Quaternion start_{1, 0, 0, 0};
  Vector3 startEuler_{};
  Vector3 changeEuler_{};
  Vector3 axis_{0, 1, 0};
  float angle_ = 0;  // degrees, for the shortest way
};

// Adds a rotation step by step instead of setting it, so several blendable
// tweens (and other code) can turn the same object at once.
class BlendableRotationTween final : public EasedTween {
 public:
  BlendableRotationTween(Transform& transform, Vector3 eulerDegrees, RotateMode mode);

 protected:
  void Startup() override { applied_ = Quaternion(1, 0, 0, 0); }
  float Distance() const override { return glm::length(value_); }
  void Apply(float amount) override;

 private:
  Transform* transform_;
  Vector3 value_;
  RotateMode mode_;
  Quaternion applied_{1, 0, 0, 0};
};

}  // namespace engine
