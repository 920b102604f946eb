#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

// Methods that content may bind to interface events (a button's onClick), by
// name. Registered once at start-up, next to the types:
//   UiActions::Add<WinUI>("Hide", &WinUI::Hide);
class UiActions {
 public:
  template <class T>
  static void Add(std::string name, void (T::*method)()) {
    Register(
        typeid(T), std::move(name), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [method](Component& c) { (dynamic_cast<T&>(c).*method)(); });
  }
  // A bound call that is not a plain method: one with fixed arguments, or one whose result is not needed.
  //   UiActions::AddCall<CustomRagdoll>("TurnToKinematic(false)", [](CustomRagdoll& r) { r.TurnToKinematic(false); });
  template <class T, class F>
  static void AddCall(std::string name, F call) {
    Register(
        typeid(T), std::move(name), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [call](Component& c) { call(dynamic_cast<T&>(c)); });
  }
  // Runs the named method on the component; false (with an error logged) when
  // its type has none of that name.
  static bool Invoke(Component& target, std::string_view name);
  static bool Has(const Component& target, std::string_view name);

 private:
  using Fits = bool (*)(const Component&);
  static void Register(std::type_index type, std::string name, Fits fits, std::function<void(Component&)> call);
};

}  // namespace engine
