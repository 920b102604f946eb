/*
 * Declares one value-animation interface for any type T, at three levels: a bare routine, a
 * routine run on a host, and an element of a chain. All three take the duration, both end values
 * and a callback receiving T.
 */
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "toolkit/CoroutineChainItem.h"
#include "toolkit/CoroutineItem.h"
#include "toolkit/CoroutineSettings.h"

// The typed forms of the animated-value routines (see CoroutineTemplate), one
// template for every value type; CoroutineTemplate takes them in as overloads.
template <class T>
class TypedCoroutines {
 public:
  using Action = std::function<void()>;
  using SettingsRef = std::shared_ptr<CoroutineSettings>;

  // Takes no host and returns the bare routine, leaving it to the caller to have it run.
  static engine::Routine Base(float time, T from, T to, std::function<void(T)> action, Action onEnd = {},
                              SettingsRef settings = {});
  static std::shared_ptr<CoroutineItem> LerpCoroutine(engine::Behaviour* host, float time, T from, T to,
                                                      std::function<void(T)> action, Action onEnd = {},
                                                      SettingsRef settings = {});
  // The flag right after the host selects this overload, which returns a chain item.
  static std::shared_ptr<CoroutineChainItem> LerpCoroutine(engine::Behaviour* host, bool chainHead, float time, T from,
                                                           T to, std::function<void(T)> action, Action onEnd = {},
                                                           SettingsRef settings = {});
};
