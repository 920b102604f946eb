/*
 * Tweens a number, vector or colour that is reached through two functions. The tweenmath overloads
 * give these types the same four operations, so one template serves them all. Startup reads the
 * getter once and stores a start and a change, from which Apply then computes what it passes to
 * the setter.
 */
#pragma once
#include <cmath>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Arithmetic for the value types a getter/setter tween can drive.
namespace tweenmath {
// A further value type needs its own Scale, Add, Sub and Length.
inline float Scale(float v, float s) { return v * s; }
inline Vector2 Scale(const Vector2& v, float s) { return v * s; }
inline Vector3 Scale(const Vector3& v, float s) { return v * s; }
inline Vector4 Scale(const Vector4& v, float s) { return v * s; }
inline Color Scale(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }

inline float Add(float a, float b) { return a + b; }
inline Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
inline Vector4 Add(const Vector4& a, const Vector4& b) { return a + b; }
inline Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

inline float Sub(float a, float b) { return a - b; }
inline Vector2 Sub(const Vector2& a, const Vector2& b) { return a - b; }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return a - b; }
inline Vector4 Sub(const Vector4& a, const Vector4& b) { return a - b; }
inline Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

inline float Length(float v) { return std::fabs(v); }
inline float Length(const Vector2& v) { return glm::length(v); }
inline float Length(const Vector3& v) { return glm::length(v); }
inline float Length(const Vector4& v) { return glm::length(v); }
// Alpha counts like the other channels, so a pure fade has a length too.
inline float Length(const Color& c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }
}  // namespace tweenmath

// A value read and written through a getter and a setter.
template <class T>
class ValueTween final : public EasedTween {
 public:
  // Both functions must be set before the tween starts, as calling an empty std::function throws.
  std::function<T()> getter;
  std::function<void(T)> setter;
  T endValue{};

 protected:
  void Startup() override {
    start_ = getter();
    // From a start of 2 with endValue 3, a relative tween ends at 5 (change 3), an absolute one at
    // 3 (change 1).
    T end = relative ? tweenmath::Add(start_, endValue) : endValue;
    change_ = tweenmath::Sub(end, start_);
  }
  // Zero until Startup has set change_.
  float Distance() const override { return tweenmath::Length(change_); }
  // `amount` is not clamped, since incremental loops go past 1: start 2, change 3 and amount 1.5
  // write 6.5.
  void Apply(float amount) override { setter(tweenmath::Add(start_, tweenmath::Scale(change_, amount))); }

 private:
  T start_{};
  T change_{};
};

}  // namespace engine
