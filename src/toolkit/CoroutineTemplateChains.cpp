// Chained twins: the same routines as the plain starters, as chain elements
// that start only when they are the head or when their predecessor ends. The
// property animations' twins come with their plain starters (PropertyStarters).
#include "toolkit/CoroutineTemplate.h"

using engine::Behaviour;
using engine::Routine;
using engine::Vector2;
using ChainItem = CoroutineTemplate::ChainItem;

namespace {

// Pairs a routine with its head flag. The starters below build the matching plain routine first
// and hand it over here, so the timing and callback rules of an element are those of that routine.
ChainItem Chain(Behaviour* host, Routine routine, bool head) {
  return engine::MakePooled<CoroutineChainItem>(host, std::move(routine), head);
}

}  // namespace

// Runs the untyped progress form, so the callback receives one float instead of a value blended
// between two ends.
ChainItem CoroutineTemplate::LerpCoroutine(Behaviour* host, bool chainHead, float time,
                                           std::function<void(float)> action, Action onEnd, SettingsRef settings) {
  return Chain(host, Base(time, std::move(action), std::move(onEnd), std::move(settings)), chainHead);
}

// The head flag comes last here and in DoAfterNextFrameCoroutine, while the other starters of this
// file take it right after the host.
ChainItem CoroutineTemplate::WaitAndDoCoroutine(Behaviour* host, float time, Action action, bool chianHead) {
  return Chain(host, WaitAndDo(time, std::move(action)), chianHead);
}
ChainItem CoroutineTemplate::DoAfterNextFrameCoroutine(Behaviour* host, Action action, bool chianHead) {
  return Chain(host, DoAfterNextFrame(std::move(action)), chianHead);
}
// With a fixed interval the routine waits before each call, so the element ends right after its
// last call and onEnd.
ChainItem CoroutineTemplate::RepeatCoroutine(Behaviour* host, bool chainHead, int repetitions, float interval,
                                             std::function<void(int)> action, Action onEnd) {
  return Chain(host, Repeat(repetitions, interval, std::move(action), std::move(onEnd)), chainHead);
}
// With a random interval the routine waits after each call, so one more wait passes between the
// last call and the end of the element.
ChainItem CoroutineTemplate::RepeatCoroutine(Behaviour* host, bool chainHead, int repetitions, Vector2 interval,
                                             std::function<void(int)> action, Action onEnd) {
  return Chain(host, Repeat(repetitions, interval, std::move(action), std::move(onEnd)), chainHead);
}
// This routine loops without an end condition. An element placed behind it would wait for an end
// that the loop itself does not bring.
ChainItem CoroutineTemplate::RepeatCoroutine(Behaviour* host, bool chainHead, float interval,
                                             std::function<void(int)> action) {
  return Chain(host, Repeat(interval, std::move(action)), chainHead);
}
ChainItem CoroutineTemplate::RepeatCoroutine(Behaviour* host, bool chainHead, Vector2 interval,
                                             std::function<void(int)> action) {
  return Chain(host, Repeat(interval, std::move(action)), chainHead);
}
// The inner call has the callback as its first argument, not a host, which selects the routine
// overload rather than this starter again.
ChainItem CoroutineTemplate::CheckInternetConnection(Behaviour* host, bool chainHead,
                                                     std::function<void(bool)> callback, int timeout,
                                                     std::string echoServer) {
  return Chain(host, CheckInternetConnection(std::move(callback), timeout, std::move(echoServer)), chainHead);
}
