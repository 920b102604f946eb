// Animated values: the progress routine, its typed forms and their starters.
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "toolkit/CoroutineTemplate.h"

using engine::Color;
using engine::Quaternion;
using engine::Routine;
using engine::Vector2;
using engine::Vector3;

// Settings built without arguments still get a curve, so the curve is not left empty.
CoroutineSettings::CoroutineSettings() : curve(CoroutineTemplate::LinearCurve()) {}

// Inside the initialisers, curve means the parameter, not the field. An empty curve is replaced by
// the linear one, so passing null is a valid way to ask for no easing.
CoroutineSettings::CoroutineSettings(bool invokeOnceBeforeDelay, float delay, bool pingPong, bool repeat,
                                     float interval, Curve curve)
    : invokeOnceBeforeDelay(invokeOnceBeforeDelay),
      delay(delay),
      pingPong(pingPong),
      repeat(repeat),
      interval(interval),
      curve(curve ? std::move(curve) : CoroutineTemplate::LinearCurve()) {}

// Runs straight from (0, 0) to (1, 1), so a progress of 0.25 stays 0.25.
CoroutineTemplate::Curve CoroutineTemplate::LinearCurve() { return AnimationCurve::Linear(0, 0, 1, 1); }
// Has the same end points as the linear curve but is flat at both of them, so only the pace
// between start and end differs.
CoroutineTemplate::Curve CoroutineTemplate::EaseInOutCurve() { return AnimationCurve::EaseInOut(0, 0, 1, 1); }

// The object is built on the first call and then shared by each caller that asks for it. The
// language makes that first construction happen once even with several threads. The const
// reference keeps callers from pointing the default at another object.
const CoroutineTemplate::SettingsRef& CoroutineTemplate::DefaultSettings() {
  static const SettingsRef defaults = std::make_shared<Settings>();
  return defaults;
}

// NOLINTBEGIN(performance-unnecessary-value-param): onEnd and settings are moved into the routine.
template <class T>
Routine TypedCoroutines<T>::Base(float time, T from, T to, std::function<void(T)> action, Action onEnd,
                                 SettingsRef settings) {
  // NOLINTEND(performance-unnecessary-value-param)
  // The typed callback is required: an empty one throws at the first delivery.
  return CoroutineTemplate::Animate(time, from, to, std::move(action), std::move(onEnd), std::move(settings));
}

// The plain form: Base builds the typed routine, and the item ties it to the host. Callbacks and
// settings are moved along the whole way, so the routine ends up with its own copies and the
// caller's may go away.
template <class T>
std::shared_ptr<CoroutineItem> TypedCoroutines<T>::LerpCoroutine(engine::Behaviour* host, float time, T from, T to,
                                                                 std::function<void(T)> action, Action onEnd,
                                                                 SettingsRef settings) {
  return engine::MakePooled<CoroutineItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));
}

// Differs from the form above only in the flag after the host. It is passed last to the element,
// behind the routine.
template <class T>
std::shared_ptr<CoroutineChainItem> TypedCoroutines<T>::LerpCoroutine(engine::Behaviour* host, bool chainHead,
                                                                      float time, T from, T to,
                                                                      std::function<void(T)> action, Action onEnd,
                                                                      SettingsRef settings) {
  return engine::MakePooled<CoroutineChainItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)), chainHead);
}

// The member bodies are in this source file, so other files can link only against the types
// instantiated here. A further value type needs its own line.
template class TypedCoroutines<float>;
template class TypedCoroutines<Color>;
template class TypedCoroutines<Vector2>;
template class TypedCoroutines<Vector3>;
template class TypedCoroutines<Quaternion>;

// The float callback form has no from and to. It goes straight to BaseCor, while the typed forms
// go through Animate, which takes both ends of the blend.
Routine CoroutineTemplate::Base(float time, std::function<void(float)> action, Action onEnd, SettingsRef settings) {
  return BaseCor(time, std::move(action), std::move(onEnd), std::move(settings));
}

// The untyped counterpart of the typed starters, for callers that map the progress to a value
// themselves.
CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(engine::Behaviour* host, float time,
                                                         std::function<void(float)> action, Action onEnd,
                                                         SettingsRef settings) {
  return engine::MakePooled<CoroutineItem>(host, Base(time, std::move(action), std::move(onEnd), std::move(settings)));
}
