#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/ValueTween.h"

namespace engine {

// Making tweens in the current world. Every tween starts playing at once with
// the default easing (OutQuad), one loop and no delay; see Tweener for when
// it first moves. Tweens on a transform (or component) die quietly, without
// callbacks, once their target is destroyed.
class Tweens {
 public:
  // World position, on all axes or one (the other axes keep their current values).
  static Tween Move(Transform& t, const Vector3& to, float duration);
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  static Tween LocalMove(Transform& t, const Vector3& to, float duration);
  static Tween LocalMoveX(Transform& t, float to, float duration);
  static Tween LocalMoveY(Transform& t, float to, float duration);
  static Tween LocalMoveZ(Transform& t, float to, float duration);

  // World or local rotation to Euler angles (degrees), or by them in the axis-add modes.
  static Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
  // Turns to face a world point (taken as it is now) by the shortest way.
  static Tween LookAt(Transform& t, const Vector3& point, float duration, const Vector3& up = math::Up);
  // Turns by `euler` in small steps added to whatever rotation the object has,
  // so it mixes with other turns; LocalAxisAdd turns about the object's own axes,
  // the other modes about the world's.
  static Tween BlendableRotateBy(Transform& t, const Vector3& euler, float duration,
                                 RotateMode mode = RotateMode::FastBeyond360);

  static Tween Scale(Transform& t, const Vector3& to, float duration);
  static Tween Scale(Transform& t, float to, float duration);

  // Any float, vector or colour through a getter and a setter. With a target,
  // the tween dies quietly when the target is destroyed.
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  const T& to, float duration) {
    return To<T>(nullptr, std::move(getter), std::move(setter), to, duration);
  }
  template <class T>
  static Tween To(const Object* target, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, const T& to, float duration) {
    auto core = MakePooled<ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = to;
    core->duration = duration;
    core->SetTarget(target);
    return Tween(Tweener::Current().Add(std::move(core)));
  }

  // The alpha of anything with an `alpha` field, alpha()/setAlpha(), or a
  // `color` field (a canvas group, an image, a label).
  template <class T>
  static Tween Fade(T& target, float alpha, float duration) {
    T* p = &target;
    if constexpr (requires { p->alpha = 1.0f; })
      return To<float>(
          p, [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, alpha, duration);
    else if constexpr (requires { p->setAlpha(1.0f); })
      return To<float>(
          p, [p] { return p->alpha(); }, [p](float v) { p->setAlpha(v); }, alpha, duration);
    else
      return To<float>(
          p, [p] { return p->color.a; }, [p](float v) { p->color.a = v; }, alpha, duration);
  }
  // The `color` field of an image or label.
  template <class T>
  static Tween ToColor(T& target, const Color& color, float duration) {
    T* p = &target;
    return To<Color>(
        p, [p] { return p->color; }, [p](Color c) { p->color = c; }, color, duration);
  }

  // An empty sequence, playing (it waits for nothing once it has tweens).
  static Sequence NewSequence();

  // Kills the tweens aimed at `target` or at a component of the game object `target`.
  static int Kill(const Object& target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object& target);
  static int ActiveCount();
};

}  // namespace engine
