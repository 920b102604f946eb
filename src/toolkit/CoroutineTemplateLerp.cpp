// Animated values: the progress routine, its typed forms and their starters.
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "toolkit/CoroutineTemplate.h"

using engine::Color;
using engine::Quaternion;
using engine::Routine;
using engine::Vector2;
using engine::Vector3;

CoroutineSettings::CoroutineSettings() : curve(CoroutineTemplate::LinearCurve()) {}

CoroutineSettings::CoroutineSettings(bool invokeOnceBeforeDelay, float delay, bool pingPong, bool repeat,
                                     float interval, Curve curve)
    : invokeOnceBeforeDelay(invokeOnceBeforeDelay),
      delay(delay),
      pingPong(pingPong),
      repeat(repeat),
      interval(interval),
      curve(curve ? std::move(curve) : CoroutineTemplate::LinearCurve()) {}

CoroutineTemplate::Curve CoroutineTemplate::LinearCurve() { return AnimationCurve::Linear(0, 0, 1, 1); }
CoroutineTemplate::Curve CoroutineTemplate::EaseInOutCurve() { return AnimationCurve::EaseInOut(0, 0, 1, 1); }

namespace {

// The unclamped blend of each animated type.
float Blend(float a, float b, float k) { return a + (b - a) * k; }
Vector2 Blend(const Vector2& a, const Vector2& b, float k) { return a + (b - a) * k; }
Vector3 Blend(const Vector3& a, const Vector3& b, float k) { return a + (b - a) * k; }
Color Blend(const Color& a, const Color& b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
Quaternion Blend(const Quaternion& a, const Quaternion& b, float k) { return engine::math::LerpUnclamped(a, b, k); }

}  // namespace

Routine CoroutineTemplate::BaseCor(float time, std::function<void(float)> action, Action onEnd, SettingsRef settings) {
  if (!settings) settings = std::make_shared<Settings>();
  // A curve the caller cleared is a caller error, reported like any empty reference.
  auto deliver = [&](float progress) {
    if (!action) return;
    if (!settings->curve) engine::ThrowNullReference("AnimationCurve");
    action(settings->curve->Evaluate(progress));
  };

  if (settings->delay > 0) {
    if (settings->invokeOnceBeforeDelay) deliver(0);
    co_await engine::WaitSeconds{settings->delay};
  }
  do {
    float t = 0;
    while (t < time) {
      deliver(t / time);
      co_await engine::NextFrame{};
      t += engine::Time::deltaTime();
    }
    float last = 1;
    if (settings->pingPong) {
      t = time;
      while (t > 0) {
        deliver(t / time);
        co_await engine::NextFrame{};
        t -= engine::Time::deltaTime();
      }
      last = 0;
    }
    deliver(last);
    if (onEnd) onEnd();
    co_await engine::WaitSeconds{settings->interval};
  } while (settings->repeat);
}

// NOLINTBEGIN(performance-unnecessary-value-param): onEnd and settings are moved into the routine.
template <class T>
Routine TypedCoroutines<T>::Base(float time, T from, T to, std::function<void(T)> action, Action onEnd,
                                 SettingsRef settings) {
  // NOLINTEND(performance-unnecessary-value-param)
  // The typed callback is required: an empty one throws at the first delivery.
  auto blended = [from, to, action = std::move(action)](float k) { action(Blend(from, to, k)); };
  return CoroutineTemplate::BaseCor(time, std::move(blended), std::move(onEnd), std::move(settings));
}

template <class T>
std::shared_ptr<CoroutineItem> TypedCoroutines<T>::LerpCoroutine(engine::Behaviour* host, float time, T from, T to,
                                                                 std::function<void(T)> action, Action onEnd,
                                                                 SettingsRef settings) {
  return std::make_shared<CoroutineItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));
}

template <class T>
std::shared_ptr<CoroutineChainItem> TypedCoroutines<T>::LerpCoroutine(engine::Behaviour* host, bool chainHead,
                                                                      float time, T from, T to,
                                                                      std::function<void(T)> action, Action onEnd,
                                                                      SettingsRef settings) {
  return std::make_shared<CoroutineChainItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)), chainHead);
}

template class TypedCoroutines<float>;
template class TypedCoroutines<Color>;
template class TypedCoroutines<Vector2>;
template class TypedCoroutines<Vector3>;
template class TypedCoroutines<Quaternion>;

Routine CoroutineTemplate::Base(float time, std::function<void(float)> action, Action onEnd, SettingsRef settings) {
  return BaseCor(time, std::move(action), std::move(onEnd), std::move(settings));
}

CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(engine::Behaviour* host, float time,
                                                         std::function<void(float)> action, Action onEnd,
                                                         SettingsRef settings) {
  return std::make_shared<CoroutineItem>(host, Base(time, std::move(action), std::move(onEnd), std::move(settings)));
}
