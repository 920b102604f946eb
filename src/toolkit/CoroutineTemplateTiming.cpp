// Timing helpers: later, next frame, repeated, and the network probe.
#include "engine/core/Random.h"
#include "engine/services/WebRequest.h"
#include "toolkit/CoroutineTemplate.h"

using engine::Routine;
using engine::Vector2;

const char* const CoroutineTemplate::DefaultEchoServer = "https://www.google.com/";

// The action is taken by value and so lives in the coroutine frame across the wait; a reference
// could outlive the caller's object. It is called without a test, so an empty one throws.
Routine CoroutineTemplate::WaitAndDo(float time, Action action) {
  co_await engine::WaitSeconds{time};
  action();
}

// Waits for a frame instead of a time, then calls the action under the same rules as WaitAndDo.
Routine CoroutineTemplate::DoAfterNextFrame(Action action) {
  co_await engine::NextFrame{};
  action();
}

// Waits before each call. Three repetitions at 0.5 s call the action with 0, 1 and 2 after about
// 0.5, 1 and 1.5 s, and onEnd follows the last call directly. Zero or negative repetitions skip
// the loop and go straight to onEnd, which may be empty.
Routine CoroutineTemplate::Repeat(int repetitions, float interval, std::function<void(int)> action, Action onEnd) {
  for (int i = 0; i < repetitions; ++i) {
    co_await engine::WaitSeconds{interval};
    action(i);
  }
  if (onEnd) onEnd();
}

// Calls first and waits afterwards, unlike the fixed interval form. The first call comes without
// delay, and onEnd comes one wait after the last call.
Routine CoroutineTemplate::Repeat(int repetitions, Vector2 interval, std::function<void(int)> action, Action onEnd) {
  for (int i = 0; i < repetitions; ++i) {
    action(i);
    // A new length between x and y is drawn for each round, so the gaps differ within one run.
    co_await engine::WaitSeconds{engine::Random::Range(interval.x, interval.y)};
  }
  if (onEnd) onEnd();
}

// Calls at once and then after each interval, with a rising index. There is no onEnd because the
// loop has no exit of its own; it stops when the routine is dropped or the action throws.
Routine CoroutineTemplate::Repeat(float interval, std::function<void(int)> action) {
  for (int i = 0;; ++i) {
    action(i);
    co_await engine::WaitSeconds{interval};
  }
}

// The endless form with a newly drawn gap after each call.
Routine CoroutineTemplate::Repeat(Vector2 interval, std::function<void(int)> action) {
  for (int i = 0;; ++i) {
    action(i);
    co_await engine::WaitSeconds{engine::Random::Range(interval.x, interval.y)};
  }
}

Routine CoroutineTemplate::CheckInternetConnection(std::function<void(bool)> callback, int timeout,
                                                   std::string echoServer) {
  // Starts as true, and the checks below can only turn it to false, so their order does not
  // matter.
  bool result = true;
  {
    // Released at the end of this block, or with the routine if it is dropped
    // while the request is in flight (which cancels the transfer).
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Head(echoServer, timeout);
    // The wait takes its own pointer, converted to the base type, while request stays here so that
    // the result can be read afterwards.
    co_await std::shared_ptr<engine::AsyncOperation>(request);
    using Result = engine::WebRequest::Result;
    if (request->result() == Result::ConnectionError) result = false;
    if (request->result() == Result::ProtocolError) result = false;
    // Only the exact code 200 counts as connected. Another success code such as 204 reports false.
    if (request->responseCode() != int64_t{200}) result = false;
  }
  // Runs after the block has let go of the request, once per completed probe, for success and
  // failure alike.
  callback(result);
}

CoroutineTemplate::Item CoroutineTemplate::WaitAndDoCoroutine(engine::Behaviour* host, float time, Action action) {
  return engine::MakePooled<CoroutineItem>(host, WaitAndDo(time, std::move(action)));
}

CoroutineTemplate::Item CoroutineTemplate::DoAfterNextFrameCoroutine(engine::Behaviour* host, Action action) {
  return engine::MakePooled<CoroutineItem>(host, DoAfterNextFrame(std::move(action)));
}

// The starters from here on only wrap the routine of the same parameters. The type of interval,
// float or Vector2, also decides whether the first call waits.
CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(engine::Behaviour* host, int repetitions, float interval,
                                                           std::function<void(int)> action, Action onEnd) {
  return engine::MakePooled<CoroutineItem>(host, Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}

CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(engine::Behaviour* host, int repetitions, Vector2 interval,
                                                           std::function<void(int)> action, Action onEnd) {
  return engine::MakePooled<CoroutineItem>(host, Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}

CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(engine::Behaviour* host, float interval,
                                                           std::function<void(int)> action) {
  return engine::MakePooled<CoroutineItem>(host, Repeat(interval, std::move(action)));
}

CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(engine::Behaviour* host, Vector2 interval,
                                                           std::function<void(int)> action) {
  return engine::MakePooled<CoroutineItem>(host, Repeat(interval, std::move(action)));
}

// Shares its name with the routine it starts; the host as first argument sets the two apart.
CoroutineTemplate::Item CoroutineTemplate::CheckInternetConnection(engine::Behaviour* host,
                                                                   std::function<void(bool)> callback, int timeout,
                                                                   std::string echoServer) {
  return engine::MakePooled<CoroutineItem>(
      host, CheckInternetConnection(std::move(callback), timeout, std::move(echoServer)));
}
