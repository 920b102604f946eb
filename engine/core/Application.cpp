/*
 * Keeps the current world's focus flag and tells listeners when it changes.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {

namespace {

struct ApplicationState : WorldService {
  explicit ApplicationState(World&) {}
  bool focused = true;
  CallbackList<bool> focusChanged;
};

ApplicationState& State() { return World::Current().Service<ApplicationState>(); }

}  // namespace

bool Application::isFocused() { return State().focused; }
CallbackList<bool>& Application::focusChanged() { return State().focusChanged; }

void Application::SetFocused(bool focused) {
  ApplicationState& s = State();
  // A repeated report of the same state raises nothing.
  if (s.focused == focused) return;
  s.focused = focused;
  // The flag is already updated, so a callback reading isFocused() sees the new state.
  s.focusChanged.Raise(focused);
}

}  // namespace engine
