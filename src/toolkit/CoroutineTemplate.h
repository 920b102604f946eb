#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "toolkit/AnimationCurve.h"
#include "toolkit/CoroutineChainItem.h"
#include "toolkit/CoroutineItem.h"
#include "toolkit/CoroutineSettings.h"
#include "toolkit/PropertyStarters.h"
#include "toolkit/Space.h"
#include "toolkit/TypedCoroutines.h"

// Ready-made frame routines. Every routine comes in two shapes: a factory (no
// host) that returns the routine unstarted, and a starter (host first) that
// starts it at once on the host and returns its handle; the routine has then
// already run up to its first wait. Each starter has a chained twin that takes
// a head flag and returns a chain element started only when the flag is set.
//
// The members live in files by family: CoroutineTemplateTiming.cpp,
// CoroutineTemplateLerp.cpp, CoroutineTemplateProperties.cpp (with the property
// starters and their twins, one overload set from PropertyStarters) and
// CoroutineTemplateChains.cpp.
class CoroutineTemplate : TypedCoroutines<float>,
                          TypedCoroutines<engine::Color>,
                          TypedCoroutines<engine::Vector2>,
                          TypedCoroutines<engine::Vector3>,
                          TypedCoroutines<engine::Quaternion>,
                          PropertyStarters<std::shared_ptr<CoroutineItem>>,
                          PropertyStarters<std::shared_ptr<CoroutineChainItem>, bool> {
 public:
  CoroutineTemplate() = delete;

  using Action = std::function<void()>;
  using Item = std::shared_ptr<CoroutineItem>;
  using ChainItem = std::shared_ptr<CoroutineChainItem>;
  using Curve = std::shared_ptr<AnimationCurve>;

  using Settings = CoroutineSettings;
  using SettingsRef = std::shared_ptr<Settings>;

  using Axis = CoroutineAxis;

  // A new curve on each call: f(p) = p, and f(p) = 3p² − 2p³, on [0, 1].
  static Curve LinearCurve();
  static Curve EaseInOutCurve();

  // ---- Animated values ---------------------------------------------------
  // Over `time` seconds, feeds the curve of the progress to `action` once per
  // frame (progress 0 inside the starter unless a delay is set, exactly 1 in
  // the first frame whose summed delta times reach `time`), then `onEnd`.
  // The progress form takes an optional action; the typed forms blend `from`
  // and `to` unclamped and require theirs.
  static engine::Routine Base(float time, std::function<void(float)> action, Action onEnd = {},
                              SettingsRef settings = {});
  using TypedCoroutines<float>::Base, TypedCoroutines<engine::Color>::Base, TypedCoroutines<engine::Vector2>::Base,
      TypedCoroutines<engine::Vector3>::Base, TypedCoroutines<engine::Quaternion>::Base;

  static Item LerpCoroutine(engine::Behaviour* host, float time, std::function<void(float)> action, Action onEnd = {},
                            SettingsRef settings = {});
  // The typed starters, with their chained twins.
  using TypedCoroutines<float>::LerpCoroutine, TypedCoroutines<engine::Color>::LerpCoroutine,
      TypedCoroutines<engine::Vector2>::LerpCoroutine, TypedCoroutines<engine::Vector3>::LerpCoroutine,
      TypedCoroutines<engine::Quaternion>::LerpCoroutine;

  // ---- Timing helpers ----------------------------------------------------
  // Waits `time` seconds of scaled time, then calls `action`.
  static engine::Routine WaitAndDo(float time, Action action);
  static Item WaitAndDoCoroutine(engine::Behaviour* host, float time, Action action);
  // Calls `action` in the next frame.
  static engine::Routine DoAfterNextFrame(Action action);
  static Item DoAfterNextFrameCoroutine(engine::Behaviour* host, Action action);
  // Counted, fixed interval: each call comes one interval after the previous
  // one (the first one interval after the start); `onEnd` with the last.
  static engine::Routine Repeat(int repetitions, float interval, std::function<void(int)> action, Action onEnd = {});
  // Counted, random interval in [x, y]: each call comes before its wait (the
  // first inside the starter); `onEnd` one wait after the last call.
  static engine::Routine Repeat(int repetitions, engine::Vector2 interval, std::function<void(int)> action,
                                Action onEnd = {});
  // Endless: a call, then a wait, until stopped.
  static engine::Routine Repeat(float interval, std::function<void(int)> action);
  static engine::Routine Repeat(engine::Vector2 interval, std::function<void(int)> action);
  static Item RepeatCoroutine(engine::Behaviour* host, int repetitions, float interval, std::function<void(int)> action,
                              Action onEnd = {});
  static Item RepeatCoroutine(engine::Behaviour* host, int repetitions, engine::Vector2 interval,
                              std::function<void(int)> action, Action onEnd = {});
  static Item RepeatCoroutine(engine::Behaviour* host, float interval, std::function<void(int)> action);
  static Item RepeatCoroutine(engine::Behaviour* host, engine::Vector2 interval, std::function<void(int)> action);

  // A HEAD request to `echoServer`; `callback(true)` only when it answered with
  // status 200 within `timeout` seconds, `callback(false)` otherwise.
  static const char* const DefaultEchoServer;
  static engine::Routine CheckInternetConnection(std::function<void(bool)> callback, int timeout = 5,
                                                 std::string echoServer = DefaultEchoServer);
  static Item CheckInternetConnection(engine::Behaviour* host, std::function<void(bool)> callback, int timeout = 5,
                                      std::string echoServer = DefaultEchoServer);

  // ---- Property animations -----------------------------------------------
  // Start values (and relative targets) are read when the routine is made.
  // Unselected axes keep their current values, except for rotations, where
  // they are pinned to the start angles.
  static engine::Routine ChangeColor(float time, engine::Graphic* graphic, engine::Color to, Action onEnd = {},
                                     SettingsRef settings = {});
  static engine::Routine MoveTo(engine::Transform* transform, engine::Vector3 target, float time, Axis scaleAxes,
                                Space space, Action onEnd = {}, SettingsRef settings = {});
  static engine::Routine ScaleTo(engine::Transform* transform, engine::Vector3 target, float time, Axis scaleAxes,
                                 Action onEnd = {}, SettingsRef settings = {});
  static engine::Routine Rotate(engine::Transform* transform, engine::Vector3 target, float time, Axis scaleAxes,
                                Space space, Action onEnd = {}, SettingsRef settings = {});

  // The starters (and below, their chained twins).
  using PropertyStarters<Item>::ChangeColor, PropertyStarters<Item>::ChangeAlpha, PropertyStarters<Item>::MoveTo,
      PropertyStarters<Item>::ScaleTo, PropertyStarters<Item>::RotateTo, PropertyStarters<Item>::Rotate;

  // ---- Chained twins -----------------------------------------------------
  static ChainItem LerpCoroutine(engine::Behaviour* host, bool chainHead, float time, std::function<void(float)> action,
                                 Action onEnd = {}, SettingsRef settings = {});
  // These two take their flag last. Without a default: a call that leaves it
  // out reaches the plain starter.
  static ChainItem WaitAndDoCoroutine(engine::Behaviour* host, float time, Action action, bool chianHead);
  static ChainItem DoAfterNextFrameCoroutine(engine::Behaviour* host, Action action, bool chianHead);
  static ChainItem RepeatCoroutine(engine::Behaviour* host, bool chainHead, int repetitions, float interval,
                                   std::function<void(int)> action, Action onEnd = {});
  static ChainItem RepeatCoroutine(engine::Behaviour* host, bool chainHead, int repetitions, engine::Vector2 interval,
                                   std::function<void(int)> action, Action onEnd = {});
  static ChainItem RepeatCoroutine(engine::Behaviour* host, bool chainHead, float interval,
                                   std::function<void(int)> action);
  static ChainItem RepeatCoroutine(engine::Behaviour* host, bool chainHead, engine::Vector2 interval,
                                   std::function<void(int)> action);
  static ChainItem CheckInternetConnection(engine::Behaviour* host, bool chainHead, std::function<void(bool)> callback,
                                           int timeout = 5, std::string echoServer = DefaultEchoServer);
  using PropertyStarters<ChainItem, bool>::ChangeColor, PropertyStarters<ChainItem, bool>::ChangeAlpha,
      PropertyStarters<ChainItem, bool>::MoveTo, PropertyStarters<ChainItem, bool>::ScaleTo,
      PropertyStarters<ChainItem, bool>::RotateTo, PropertyStarters<ChainItem, bool>::Rotate;

 private:
  template <class T>
  friend class TypedCoroutines;
  // The routine behind every animated value. `deliver` takes the curve's value of the progress;
  // it is kept in the routine's own frame, so a lambda costs no callable wrapper of its own.
  template <class Deliver>
  static engine::Routine BaseCor(float time, Deliver deliver, Action onEnd, SettingsRef settings);
  // Hands `set` the unclamped blend of `from` and `to` by the curve's value.
  template <class T, class Set>
  static engine::Routine Animate(float time, T from, T to, Set set, Action onEnd, SettingsRef settings);
  // What a routine without settings of its own reads: one record for all, which nobody else can reach.
  static const SettingsRef& DefaultSettings();
};

namespace coroutine_detail {

inline float Blend(float a, float b, float k) { return a + (b - a) * k; }
inline engine::Vector2 Blend(const engine::Vector2& a, const engine::Vector2& b, float k) { return a + (b - a) * k; }
inline engine::Vector3 Blend(const engine::Vector3& a, const engine::Vector3& b, float k) { return a + (b - a) * k; }
inline engine::Color Blend(const engine::Color& a, const engine::Color& b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
inline engine::Quaternion Blend(const engine::Quaternion& a, const engine::Quaternion& b, float k) {
  return engine::math::LerpUnclamped(a, b, k);
}

// An empty std::function delivers nothing; any other callable always delivers.
template <class F>
bool Delivers(const F&) {
  return true;
}
template <class R, class... A>
bool Delivers(const std::function<R(A...)>& f) {
  return static_cast<bool>(f);
}

}  // namespace coroutine_detail

template <class Deliver>
engine::Routine CoroutineTemplate::BaseCor(float time, Deliver action, Action onEnd, SettingsRef settings) {
  if (!settings) settings = DefaultSettings();
  // A curve the caller cleared is a caller error, reported like any empty reference.
  auto deliver = [&](float progress) {
    if (!coroutine_detail::Delivers(action)) return;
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

template <class T, class Set>
engine::Routine CoroutineTemplate::Animate(float time, T from, T to, Set set, Action onEnd, SettingsRef settings) {
  return BaseCor(
      time, [from, to, set = std::move(set)](float k) { set(coroutine_detail::Blend(from, to, k)); }, std::move(onEnd),
      std::move(settings));
}
