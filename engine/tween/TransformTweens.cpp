/*
 * Tweens for a transform's position, scale and rotation. Startup reads the start value when the
 * tween first plays and works out the change, Distance measures that change for speed-based
 * tweens, and Apply writes the value for an eased amount. Amounts below 0 or above 1 are
 * extrapolated, which overshooting eases and incremental loops rely on. The blendable rotation
 * differs in keeping no start value: it applies only the difference from its previous step.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The rotation from `from` to `to` as an angle (degrees, at most 180) and an axis.
void ShortestTurn(const Quaternion& from, const Quaternion& to, float& angle, Vector3& axis) {
  Quaternion delta = glm::inverse(from) * to;
  // A quaternion and its negative are the same rotation, and the one with w at or above 0 turns
  // the short way: w = -0.5 means 240 degrees, and negated it means 120 the other way round.
  if (delta.w < 0) delta = -delta;
  float s = std::sqrt(std::max(0.0f, 1 - delta.w * delta.w));
  // With almost no turn the division by s below would blow up; at angle 0 any unit axis will do.
  if (s < 1e-6f) {
    angle = 0;
    axis = {0, 1, 0};
    return;
  }
  angle = glm::degrees(2 * std::acos(std::min(1.0f, delta.w)));
  axis = Vector3(delta.x, delta.y, delta.z) / s;
}

}  // namespace

VectorTween::VectorTween(Transform& transform, TransformVector property, Vector3 endValue, uint8_t axes)
    : transform_(&transform), property_(property), end_(endValue), axes_(axes) {
  SetTarget(&transform);
}

Vector3 VectorTween::Read() const {
  switch (property_) {
    case TransformVector::Position: return transform_->position();
    case TransformVector::LocalPosition: return transform_->localPosition();
    case TransformVector::LocalScale: return transform_->localScale();
  }
  return {};
}

void VectorTween::Write(const Vector3& v) const {
  switch (property_) {
    case TransformVector::Position: transform_->setPosition(v); break;
    case TransformVector::LocalPosition: transform_->setLocalPosition(v); break;
    case TransformVector::LocalScale: transform_->setLocalScale(v); break;
  }
}

void VectorTween::Startup() {
  start_ = Read();
  Vector3 end = relative ? start_ + end_ : end_;
  // A mask of 5 selects X and Z. The other axes get no change, so they add nothing to Distance
  // either.
  for (int a = 0; a < 3; ++a) change_[a] = (axes_ >> a & 1) ? end[a] - start_[a] : 0;
}

void VectorTween::Apply(float amount) {
  // With a partial mask the current value is read each time, so other code can go on moving the
  // axes left out.
  Vector3 v = axes_ == kAxisAll ? Vector3{} : Read();
  for (int a = 0; a < 3; ++a)
    if (axes_ >> a & 1) v[a] = start_[a] + change_[a] * amount;
  Write(v);
}

RotationTween::RotationTween(Transform& transform, bool local, Vector3 eulerDegrees, RotateMode mode)
    : transform_(&transform), local_(local), value_(eulerDegrees), mode_(mode) {
  SetTarget(&transform);
}

RotationTween::RotationTween(Transform& transform, Vector3 point, Vector3 up)
    : transform_(&transform), local_(false), value_(), mode_(RotateMode::Fast), lookPoint_(point), up_(up) {
  SetTarget(&transform);
}

Quaternion RotationTween::Read() const { return local_ ? transform_->localRotation() : transform_->rotation(); }

void RotationTween::Write(const Quaternion& q) const {
  if (local_)
    transform_->setLocalRotation(q);
  else
    transform_->setRotation(q);
}

void RotationTween::Startup() {
  start_ = Read();
  startEuler_ = math::EulerAngles(start_);
  if (lookPoint_) {
    // Both the point's direction and the transform's position are taken once, so later movement
    // does not alter the turn.
    ShortestTurn(start_, math::LookRotation(*lookPoint_ - transform_->position(), up_), angle_, axis_);
    return;
  }
  switch (mode_) {
    case RotateMode::Fast:
      ShortestTurn(start_, math::Euler(relative ? startEuler_ + value_ : value_), angle_, axis_);
      break;
    // From a start angle of 10, an absolute value of 370 gives a change of 360, a full turn that
    // the shortest way would drop.
    case RotateMode::FastBeyond360: changeEuler_ = relative ? value_ : value_ - startEuler_; break;
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd: changeEuler_ = value_; break;
  }
}

float RotationTween::Distance() const {
  // Both forms are in degrees, so a speed-based rotation reads its speed as degrees per second.
  // Valid only after Startup.
  if (lookPoint_ || mode_ == RotateMode::Fast) return angle_;
  return glm::length(changeEuler_);
}

void RotationTween::Apply(float amount) {
  if (lookPoint_ || mode_ == RotateMode::Fast) {
    Write(start_ * math::AngleAxis(angle_ * amount, axis_));
    return;
  }
  switch (mode_) {
    case RotateMode::FastBeyond360: Write(math::Euler(startEuler_ + changeEuler_ * amount)); break;
    // Multiplying on the left turns around the world axes, on the right around the object's own.
    case RotateMode::WorldAxisAdd: Write(math::Euler(changeEuler_ * amount) * start_); break;
    case RotateMode::LocalAxisAdd: Write(start_ * math::Euler(changeEuler_ * amount)); break;
    case RotateMode::Fast: break;
  }
}

BlendableRotationTween::BlendableRotationTween(Transform& transform, Vector3 eulerDegrees, RotateMode mode)
    : transform_(&transform), value_(eulerDegrees), mode_(mode) {
  SetTarget(&transform);
}

void BlendableRotationTween::Apply(float amount) {
  // The total this tween should have contributed by now. Removing what was applied before leaves
  // just the step: on one axis, 45 degrees after 30 turns the object by 15, and an amount going
  // back to 0 takes the contribution away again.
  Quaternion now = math::Euler(value_ * amount);
  if (mode_ == RotateMode::LocalAxisAdd)
    transform_->setLocalRotation(transform_->localRotation() * (glm::inverse(applied_) * now));
  else
    transform_->setRotation((now * glm::inverse(applied_)) * transform_->rotation());
  // Must follow every write, or the next step would add the same turn twice.
  applied_ = now;
}

}  // namespace engine
