// Property animations: colours of graphics; positions, scales and rotations of transforms.
#include "engine/core/Ref.h"
#include "toolkit/CoroutineTemplate.h"

using engine::Color;
using engine::Graphic;
using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vector3;
using Axis = CoroutineAxis;

namespace {

// Which components an axis selection writes; none for values outside the enumeration.
struct AxisMask {
  // The false defaults matter: MaskOf returns an untouched mask for a value it does not know.
  bool x = false, y = false, z = false;
};

// The switch has no default case, so a compiler can warn when an axis is added to the enumeration
// but not here.
AxisMask MaskOf(Axis axis) {
  switch (axis) {
    case Axis::X: return {true, false, false};
    case Axis::Y: return {false, true, false};
    case Axis::Z: return {false, false, true};
    case Axis::XY: return {true, true, false};
    case Axis::XZ: return {true, false, true};
    case Axis::YZ: return {false, true, true};
    case Axis::ALL: return {true, true, true};
  }
  // Reached only by a number cast to Axis that matches no enumerator. Select then returns its base
  // unchanged, so the animation still runs for its full time and calls its callbacks, but moves
  // nothing.
  return {};
}

// Works on its own copy of base and replaces just the selected components. Base (1, 2, 3) and
// blended (9, 8, 7) with the XZ mask give (9, 2, 7).
Vector3 Select(Vector3 base, const Vector3& blended, AxisMask mask) {
  if (mask.x) base.x = blended.x;
  if (mask.y) base.y = blended.y;
  if (mask.z) base.z = blended.z;
  return base;
}

// Any space other than Self is read as world space. The setters in MoveTo and Rotate branch the
// same way, and reading and writing must agree, or a child of a moved parent would jump.
Vector3 PositionIn(const Transform& t, Space space) { return space == Space::Self ? t.localPosition() : t.position(); }
Vector3 AnglesIn(const Transform& t, Space space) {
  return space == Space::Self ? t.localEulerAngles() : t.eulerAngles();
}

}  // namespace

// This is an ordinary function that returns a routine, so the start colour is read when it is
// called, not when the animation begins. A chain element that waits for its turn therefore blends
// from the colour at its creation, not from the one its predecessor left.
Routine CoroutineTemplate::ChangeColor(float time, Graphic* graphic, Color to, Action onEnd, SettingsRef settings) {
  Ref<Graphic> animated(graphic);
  Color start = animated->color;
  // Each step writes the whole colour, alpha included, so a change made elsewhere during the
  // animation is overwritten by the next step.
  return Animate(
      time, start, to, [animated](Color blended) { animated->color = blended; }, std::move(onEnd), std::move(settings));
}

// The start is taken at the call, in the same space in which target is given. The blend covers the
// three components, and the mask decides only at each write which of them reach the transform.
Routine CoroutineTemplate::MoveTo(Transform* transform, Vector3 target, float time, Axis scaleAxes, Space space,
                                  Action onEnd, SettingsRef settings) {
  Ref<Transform> animated(transform);
  Vector3 start = PositionIn(*animated, space);
  AxisMask mask = MaskOf(scaleAxes);
  return Animate(
      time, start, target,
      [animated, mask, space](Vector3 blended) {
        // The position is read again at each step, so unselected axes stay free for other code.
        // With Axis::X, an object that falls along y during the animation keeps falling while x is
        // driven.
        Vector3 position = Select(PositionIn(*animated, space), blended, mask);
        if (space == Space::Self)
          animated->setLocalPosition(position);
        else
          animated->setPosition(position);
      },
      std::move(onEnd), std::move(settings));
}

// Only the local scale is animated, so there is no space to choose. As in MoveTo, unselected
// components are read afresh at each step and keep changes made meanwhile.
Routine CoroutineTemplate::ScaleTo(Transform* transform, Vector3 target, float time, Axis scaleAxes, Action onEnd,
                                   SettingsRef settings) {
  Ref<Transform> animated(transform);
  Vector3 start = animated->localScale();
  AxisMask mask = MaskOf(scaleAxes);
  return Animate(
      time, start, target,
      [animated, mask](Vector3 blended) { animated->setLocalScale(Select(animated->localScale(), blended, mask)); },
      std::move(onEnd), std::move(settings));
}

// Target is an absolute set of Euler angles in the given space, blended component by component
// from the angles at the call. Going from 350 to 10 therefore turns back through 340 degrees
// instead of forward through 20.
Routine CoroutineTemplate::Rotate(Transform* transform, Vector3 target, float time, Axis scaleAxes, Space space,
                                  Action onEnd, SettingsRef settings) {
  Ref<Transform> animated(transform);
  Vector3 start = AnglesIn(*animated, space);
  AxisMask mask = MaskOf(scaleAxes);
  return Animate(
      time, start, target,
      [animated, mask, space, start](Vector3 blended) {
        // Unselected angles are pinned to the start, not kept as they are now.
        Vector3 angles = Select(start, blended, mask);
        // Angles are written in the space in which start was read. The three are set together, so
        // a rotation made elsewhere is replaced at the next step even on unselected axes.
        if (space == Space::Self)
          animated->setLocalEulerAngles(angles);
        else
          animated->setEulerAngles(angles);
      },
      std::move(onEnd), std::move(settings));
}

// ---- starters: the same overload set for items and for chain elements ------

template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::Launch(engine::Behaviour* host, Head... head, Routine routine) {
  // The element type of the handle decides what is built. The head pack is empty for items and a
  // single bool for chain elements. It follows the host in the starters but comes last in the
  // constructor.
  return engine::MakePooled<typename Handle::element_type>(host, std::move(routine), head...);
}

// Supplies the host's own transform to the overloads that name none, so the host is then also the
// animated object.
template <class Handle, class... Head>
Transform* PropertyStarters<Handle, Head...>::OwnTransform(engine::Behaviour* host) {
  return &Ref<engine::Behaviour>(host)->transform();
}

// Builds the routine at once and so fixes the start colour now, even if a chain element begins
// much later.
template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::ChangeColor(engine::Behaviour* host, Head... head, float time,
                                                      Graphic* graphic, Color to, Action onEnd, SettingsRef settings) {
  return Launch(host, head...,
                CoroutineTemplate::ChangeColor(time, graphic, to, std::move(onEnd), std::move(settings)));
}

template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::ChangeAlpha(engine::Behaviour* host, Head... head, float time,
                                                      Graphic* graphic, float to, Action onEnd, SettingsRef settings) {
  // Red, green and blue are copied from the current colour, so only alpha differs between start
  // and target. Fading (1, 0.5, 0, 1) to 0 gives the target (1, 0.5, 0, 0). The copied red, green
  // and blue are still written at each step.
  Color target = Ref<Graphic>(graphic)->color;
  target.a = to;
  return ChangeColor(host, head..., time, graphic, target, std::move(onEnd), std::move(settings));
}

// The argument order tells the overloads apart: a vector before the time is an absolute target,
// while a time followed by three floats is an offset from the current position.
template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::MoveTo(engine::Behaviour* host, Head... head, Vector3 target, float time,
                                                 Axis axis, Space space, Action onEnd, SettingsRef settings) {
  return MoveTo(host, head..., OwnTransform(host), target, time, axis, space, std::move(onEnd), std::move(settings));
}

// The other MoveTo overloads end here, with an absolute target and a known transform.
template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::MoveTo(engine::Behaviour* host, Head... head, Transform* transform,
                                                 Vector3 target, float time, Axis axis, Space space, Action onEnd,
                                                 SettingsRef settings) {
  return Launch(host, head...,
                CoroutineTemplate::MoveTo(transform, target, time, axis, space, std::move(onEnd), std::move(settings)));
}

// The offset form for the host itself; the sum is made in the overload that takes a transform.
template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::MoveTo(engine::Behaviour* host, Head... head, float time, float x, float y,
                                                 float z, Axis axis, Space space, Action onEnd, SettingsRef settings) {
  return MoveTo(host, head..., time, OwnTransform(host), x, y, z, axis, space, std::move(onEnd), std::move(settings));
}

template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::MoveTo(engine::Behaviour* host, Head... head, float time,
                                                 Transform* transform, float x, float y, float z, Axis axis,
                                                 Space space, Action onEnd, SettingsRef settings) {
  // The offset is added to the position at the call, in the chosen space: (1, 2, 3) moved by x = 5
  // gives (6, 2, 3). Two such elements created together for one chain both aim at 6, since the
  // second does not wait for the result of the first. Offsets on axes outside the selection have
  // no effect.
  Vector3 target = PositionIn(*Ref<Transform>(transform), space) + Vector3(x, y, z);
  return MoveTo(host, head..., transform, target, time, axis, space, std::move(onEnd), std::move(settings));
}

template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::ScaleTo(engine::Behaviour* host, Head... head, Vector3 target, float time,
                                                  Axis axis, Action onEnd, SettingsRef settings) {
  return ScaleTo(host, head..., OwnTransform(host), target, time, axis, std::move(onEnd), std::move(settings));
}

// The target is an absolute local scale, not a factor: 2 means a scale of 2, whatever the scale
// was before.
template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::ScaleTo(engine::Behaviour* host, Head... head, Transform* transform,
                                                  Vector3 target, float time, Axis axis, Action onEnd,
                                                  SettingsRef settings) {
  return Launch(host, head...,
                CoroutineTemplate::ScaleTo(transform, target, time, axis, std::move(onEnd), std::move(settings)));
}

template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::RotateTo(engine::Behaviour* host, Head... head, float time, Vector3 target,
                                                   Axis axis, Space space, Action onEnd, SettingsRef settings) {
  return RotateTo(host, head..., time, OwnTransform(host), target, axis, space, std::move(onEnd), std::move(settings));
}

// The routine called Rotate in CoroutineTemplate takes an absolute target, so it backs RotateTo
// here. The starters called Rotate add their value to the current angles first.
template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::RotateTo(engine::Behaviour* host, Head... head, float time,
                                                   Transform* transform, Vector3 target, Axis axis, Space space,
                                                   Action onEnd, SettingsRef settings) {
  return Launch(host, head...,
                CoroutineTemplate::Rotate(transform, target, time, axis, space, std::move(onEnd), std::move(settings)));
}

template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::Rotate(engine::Behaviour* host, Head... head, float time, Vector3 value,
                                                 Axis axis, Space space, Action onEnd, SettingsRef settings) {
  return Rotate(host, head..., time, OwnTransform(host), value, axis, space, std::move(onEnd), std::move(settings));
}

// A relative turn: the sum is made at the call and passed to RotateTo as an absolute target.
// Because the sum may pass 360 and the blend is per component, a value of 720 makes two full
// turns.
template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::Rotate(engine::Behaviour* host, Head... head, float time,
                                                 Transform* transform, Vector3 value, Axis axis, Space space,
                                                 Action onEnd, SettingsRef settings) {
  // Not wrapped: 350 + 30 blends from 350 to 380.
  Vector3 target = AnglesIn(*Ref<Transform>(transform), space) + value;
  return RotateTo(host, head..., time, transform, target, axis, space, std::move(onEnd), std::move(settings));
}

// Packs the three floats into a vector, so that the sum is made in one place for the float and
// vector forms.
template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::Rotate(engine::Behaviour* host, Head... head, float time, float x, float y,
                                                 float z, Axis axis, Space space, Action onEnd, SettingsRef settings) {
  return Rotate(host, head..., time, Vector3(x, y, z), axis, space, std::move(onEnd), std::move(settings));
}

template <class Handle, class... Head>
Handle PropertyStarters<Handle, Head...>::Rotate(engine::Behaviour* host, Head... head, float time,
                                                 Transform* transform, float x, float y, float z, Axis axis,
                                                 Space space, Action onEnd, SettingsRef settings) {
  return Rotate(host, head..., time, transform, Vector3(x, y, z), axis, space, std::move(onEnd), std::move(settings));
}

// An empty head pack gives the item starters, and a bool gives the chain starters with the flag
// after the host. The bodies are in this source file, so another handle type must be instantiated
// here too.
template class PropertyStarters<CoroutineTemplate::Item>;
template class PropertyStarters<CoroutineTemplate::ChainItem, bool>;
