// Chained twins: the same routines as the plain starters, as chain elements
// that start only when they are the head or when their predecessor ends.
#include "engine/core/Ref.h"
#include "toolkit/CoroutineTemplate.h"

using engine::Behaviour;
using engine::Color;
using engine::Graphic;
using engine::Quaternion;
using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using ChainItem = CoroutineTemplate::ChainItem;

namespace {

ChainItem Chain(Behaviour* host, Routine routine, bool head) {
  return engine::MakePooled<CoroutineChainItem>(host, std::move(routine), head);
}

Transform* OwnTransform(Behaviour* host) { return &Ref<Behaviour>(host)->transform(); }

}  // namespace

ChainItem CoroutineTemplate::LerpCoroutine(Behaviour* host, bool chainHead, float time,
                                           std::function<void(float)> action, Action onEnd, SettingsRef settings) {
  return Chain(host, Base(time, std::move(action), std::move(onEnd), std::move(settings)), chainHead);
}

ChainItem CoroutineTemplate::WaitAndDoCoroutine(Behaviour* host, float time, Action action, bool chianHead) {
  return Chain(host, WaitAndDo(time, std::move(action)), chianHead);
}
ChainItem CoroutineTemplate::DoAfterNextFrameCoroutine(Behaviour* host, Action action, bool chianHead) {
  return Chain(host, DoAfterNextFrame(std::move(action)), chianHead);
}
ChainItem CoroutineTemplate::RepeatCoroutine(Behaviour* host, bool chainHead, int repetitions, float interval,
                                             std::function<void(int)> action, Action onEnd) {
  return Chain(host, Repeat(repetitions, interval, std::move(action), std::move(onEnd)), chainHead);
}
ChainItem CoroutineTemplate::RepeatCoroutine(Behaviour* host, bool chainHead, int repetitions, Vector2 interval,
                                             std::function<void(int)> action, Action onEnd) {
  return Chain(host, Repeat(repetitions, interval, std::move(action), std::move(onEnd)), chainHead);
}
ChainItem CoroutineTemplate::RepeatCoroutine(Behaviour* host, bool chainHead, float interval,
                                             std::function<void(int)> action) {
  return Chain(host, Repeat(interval, std::move(action)), chainHead);
}
ChainItem CoroutineTemplate::RepeatCoroutine(Behaviour* host, bool chainHead, Vector2 interval,
                                             std::function<void(int)> action) {
  return Chain(host, Repeat(interval, std::move(action)), chainHead);
}
ChainItem CoroutineTemplate::CheckInternetConnection(Behaviour* host, bool chainHead,
                                                     std::function<void(bool)> callback, int timeout,
                                                     std::string echoServer) {
  return Chain(host, CheckInternetConnection(std::move(callback), timeout, std::move(echoServer)), chainHead);
}

ChainItem CoroutineTemplate::ChangeColor(Behaviour* host, bool chainHead, float time, Graphic* graphic, Color to,
                                         Action onEnd, SettingsRef settings) {
  return Chain(host, ChangeColor(time, graphic, to, std::move(onEnd), std::move(settings)), chainHead);
}
ChainItem CoroutineTemplate::ChangeAlpha(Behaviour* host, bool chainHead, float time, Graphic* graphic, float to,
                                         Action onEnd, SettingsRef settings) {
  Color target = Ref<Graphic>(graphic)->color;
  target.a = to;
  return ChangeColor(host, chainHead, time, graphic, target, std::move(onEnd), std::move(settings));
}

ChainItem CoroutineTemplate::MoveTo(Behaviour* host, bool chainHead, Vector3 target, float time, Axis axis, Space space,
                                    Action onEnd, SettingsRef settings) {
  return MoveTo(host, chainHead, OwnTransform(host), target, time, axis, space, std::move(onEnd), std::move(settings));
}
ChainItem CoroutineTemplate::MoveTo(Behaviour* host, bool chainHead, Transform* transform, Vector3 target, float time,
                                    Axis axis, Space space, Action onEnd, SettingsRef settings) {
  return Chain(host, MoveTo(transform, target, time, axis, space, std::move(onEnd), std::move(settings)), chainHead);
}
ChainItem CoroutineTemplate::MoveTo(Behaviour* host, bool chainHead, float time, float x, float y, float z, Axis axis,
                                    Space space, Action onEnd, SettingsRef settings) {
  return MoveTo(host, chainHead, time, OwnTransform(host), x, y, z, axis, space, std::move(onEnd), std::move(settings));
}
ChainItem CoroutineTemplate::MoveTo(Behaviour* host, bool chainHead, float time, Transform* transform, float x, float y,
                                    float z, Axis axis, Space space, Action onEnd, SettingsRef settings) {
  Ref<Transform> animated(transform);
  Vector3 base = space == Space::Self ? animated->localPosition() : animated->position();
  return MoveTo(host, chainHead, transform, base + Vector3(x, y, z), time, axis, space, std::move(onEnd),
                std::move(settings));
}

ChainItem CoroutineTemplate::ScaleTo(Behaviour* host, bool chainHead, Vector3 target, float time, Axis axis,
                                     Action onEnd, SettingsRef settings) {
  return ScaleTo(host, chainHead, OwnTransform(host), target, time, axis, std::move(onEnd), std::move(settings));
}
ChainItem CoroutineTemplate::ScaleTo(Behaviour* host, bool chainHead, Transform* transform, Vector3 target, float time,
                                     Axis axis, Action onEnd, SettingsRef settings) {
  return Chain(host, ScaleTo(transform, target, time, axis, std::move(onEnd), std::move(settings)), chainHead);
}

ChainItem CoroutineTemplate::RotateTo(Behaviour* host, bool chainHead, float time, Vector3 target, Axis axis,
                                      Space space, Action onEnd, SettingsRef settings) {
  return RotateTo(host, chainHead, time, OwnTransform(host), target, axis, space, std::move(onEnd),
                  std::move(settings));
}
ChainItem CoroutineTemplate::RotateTo(Behaviour* host, bool chainHead, float time, Transform* transform, Vector3 target,
                                      Axis axis, Space space, Action onEnd, SettingsRef settings) {
  return Chain(host, Rotate(transform, target, time, axis, space, std::move(onEnd), std::move(settings)), chainHead);
}
ChainItem CoroutineTemplate::Rotate(Behaviour* host, bool chainHead, float time, Vector3 value, Axis axis, Space space,
                                    Action onEnd, SettingsRef settings) {
  return Rotate(host, chainHead, time, OwnTransform(host), value, axis, space, std::move(onEnd), std::move(settings));
}
ChainItem CoroutineTemplate::Rotate(Behaviour* host, bool chainHead, float time, Transform* transform, Vector3 value,
                                    Axis axis, Space space, Action onEnd, SettingsRef settings) {
  Ref<Transform> animated(transform);
  Vector3 base = space == Space::Self ? animated->localEulerAngles() : animated->eulerAngles();
  return RotateTo(host, chainHead, time, transform, base + value, axis, space, std::move(onEnd), std::move(settings));
}
ChainItem CoroutineTemplate::Rotate(Behaviour* host, bool chainHead, float time, float x, float y, float z, Axis axis,
                                    Space space, Action onEnd, SettingsRef settings) {
  return Rotate(host, chainHead, time, Vector3(x, y, z), axis, space, std::move(onEnd), std::move(settings));
}
ChainItem CoroutineTemplate::Rotate(Behaviour* host, bool chainHead, float time, Transform* transform, float x, float y,
                                    float z, Axis axis, Space space, Action onEnd, SettingsRef settings) {
  return Rotate(host, chainHead, time, transform, Vector3(x, y, z), axis, space, std::move(onEnd), std::move(settings));
}
