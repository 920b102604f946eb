// Animated values: the progress routine, its typed forms and their starters.
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "toolkit/CoroutineTemplate.h"

using engine::Color;
using engine::Quaternion;
using engine::Routine;
using engine::Vector2;
using engine::Vector3;

CoroutineTemplate::Settings::Settings() : curve(LinearCurve()) {}

CoroutineTemplate::Settings::Settings(bool invokeOnceBeforeDelay, float delay, bool pingPong, bool repeat,
                                      float interval, Curve curve)
    : invokeOnceBeforeDelay(invokeOnceBeforeDelay),
      delay(delay),
      pingPong(pingPong),
      repeat(repeat),
      interval(interval),
      curve(curve ? std::move(curve) : LinearCurve()) {}

CoroutineTemplate::Curve CoroutineTemplate::LinearCurve() { return AnimationCurve::Linear(0, 0, 1, 1); }
CoroutineTemplate::Curve CoroutineTemplate::EaseInOutCurve() { return AnimationCurve::EaseInOut(0, 0, 1, 1); }

namespace {

template <class T>
T LerpUnclamped(const T& a, const T& b, float k) {
  return a + (b - a) * k;
}

Color LerpColor(const Color& a, const Color& b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

Quaternion LerpRotation(const Quaternion& a, const Quaternion& b, float k) {
  return engine::math::LerpUnclamped(a, b, k);
}

// Feeds blends of two fixed values to a typed callback; the callback is required.
template <class T>
struct TypedWrapper {
  T (*lerpFunc)(const T&, const T&, float);
  T from;
  T to;
  std::function<void(T)> action;
  void operator()(float k) const { action(lerpFunc(from, to, k)); }
};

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

template <class T>
Routine CoroutineTemplate::BaseCor(float time, T from, T to, T (*lerpFunc)(const T&, const T&, float),
                                   std::function<void(T)> action, Action onEnd, SettingsRef settings) {
  return BaseCor(time, std::function<void(float)>(TypedWrapper<T>{lerpFunc, from, to, std::move(action)}),
                 std::move(onEnd), std::move(settings));
}

Routine CoroutineTemplate::Base(float time, std::function<void(float)> action, Action onEnd, SettingsRef settings) {
  return BaseCor(time, std::move(action), std::move(onEnd), std::move(settings));
}
Routine CoroutineTemplate::Base(float time, float from, float to, std::function<void(float)> action, Action onEnd,
                                SettingsRef settings) {
  return BaseCor<float>(time, from, to, &LerpUnclamped<float>, std::move(action), std::move(onEnd),
                        std::move(settings));
}
Routine CoroutineTemplate::Base(float time, Color from, Color to, std::function<void(Color)> action, Action onEnd,
                                SettingsRef settings) {
  return BaseCor<Color>(time, from, to, &LerpColor, std::move(action), std::move(onEnd), std::move(settings));
}
Routine CoroutineTemplate::Base(float time, Vector2 from, Vector2 to, std::function<void(Vector2)> action, Action onEnd,
                                SettingsRef settings) {
  return BaseCor<Vector2>(time, from, to, &LerpUnclamped<Vector2>, std::move(action), std::move(onEnd),
                          std::move(settings));
}
Routine CoroutineTemplate::Base(float time, Vector3 from, Vector3 to, std::function<void(Vector3)> action, Action onEnd,
                                SettingsRef settings) {
  return BaseCor<Vector3>(time, from, to, &LerpUnclamped<Vector3>, std::move(action), std::move(onEnd),
                          std::move(settings));
}
Routine CoroutineTemplate::Base(float time, Quaternion from, Quaternion to, std::function<void(Quaternion)> action,
                                Action onEnd, SettingsRef settings) {
  return BaseCor<Quaternion>(time, from, to, &LerpRotation, std::move(action), std::move(onEnd), std::move(settings));
}

CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(engine::Behaviour* host, float time,
                                                         std::function<void(float)> action, Action onEnd,
                                                         SettingsRef settings) {
  return std::make_shared<CoroutineItem>(host, Base(time, std::move(action), std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(engine::Behaviour* host, float time, float from, float to,
                                                         std::function<void(float)> action, Action onEnd,
                                                         SettingsRef settings) {
  return std::make_shared<CoroutineItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(engine::Behaviour* host, float time, Color from, Color to,
                                                         std::function<void(Color)> action, Action onEnd,
                                                         SettingsRef settings) {
  return std::make_shared<CoroutineItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(engine::Behaviour* host, float time, Vector2 from, Vector2 to,
                                                         std::function<void(Vector2)> action, Action onEnd,
                                                         SettingsRef settings) {
  return std::make_shared<CoroutineItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(engine::Behaviour* host, float time, Vector3 from, Vector3 to,
                                                         std::function<void(Vector3)> action, Action onEnd,
                                                         SettingsRef settings) {
  return std::make_shared<CoroutineItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(engine::Behaviour* host, float time, Quaternion from,
                                                         Quaternion to, std::function<void(Quaternion)> action,
                                                         Action onEnd, SettingsRef settings) {
  return std::make_shared<CoroutineItem>(
      host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));
}
