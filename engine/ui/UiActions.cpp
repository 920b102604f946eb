#include "engine/ui/UiActions.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

std::string DemangledName(const char* mangled);

namespace {
struct Action {
  std::type_index type;
  std::string name;
  bool (*fits)(const Component&);
  std::function<void(Component&)> call;
};
std::vector<Action>& Actions() {
  static std::vector<Action> actions;
  return actions;
}

// The registration for the component's exact type first, so that a derived
// class's method of the same name wins over its base's; else any base's.
const Action* Find(const Component& target, std::string_view name) {
  const Action* base = nullptr;
  for (const Action& a : Actions()) {
    if (a.name != name) continue;
    if (a.type == std::type_index(typeid(target))) return &a;
    if (!base && a.fits(target)) base = &a;
  }
  return base;
}
}  // namespace

void UiActions::Register(std::type_index type, std::string name, Fits fits, std::function<void(Component&)> call) {
  for (Action& a : Actions())
    if (a.type == type && a.name == name) {
      a.call = std::move(call);
      return;
    }
  Actions().push_back({type, std::move(name), fits, std::move(call)});
}

bool UiActions::Invoke(Component& target, std::string_view name) {
  const Action* action = Find(target, name);
  if (!action) {
    Log::Error(fmt::format("no action '{}' on {} of '{}'", name, DemangledName(typeid(target).name()),
                           target.gameObject().name),
               &target);
    return false;
  }
  // A copy: the call may register actions and so move the list.
  std::function<void(Component&)> call = action->call;
  World::SafeCall(&target, "a bound action", [&] { call(target); });
  return true;
}

bool UiActions::Has(const Component& target, std::string_view name) { return Find(target, name) != nullptr; }

void PersistentCall::Invoke() const {
  Component* c = target.Get();
  if (!c || method.empty()) return;
  // A reference authored to the object (its Transform) means the component on it that has the method.
  if (!UiActions::Has(*c, method))
    for (const auto& other : c->gameObject().Components())
      if (UiActions::Has(*other, method)) {
        c = other.get();
        break;
      }
  UiActions::Invoke(*c, method);
}

}  // namespace engine
