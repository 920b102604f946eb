#pragma once
#include "engine/core/Event.h"

namespace engine {

// The running app as the platform sees it: whether its window has the focus.
// A window reports losing it (to another window, minimised, sent to the
// background on a phone) and regaining it as input; headless runs keep it
// unless a test takes it away.
class Application {
 public:
  static bool isFocused();
  // Raised with the new state, in the input step of the frame it changes.
  static CallbackList<bool>& focusChanged();

 private:
  friend class World;
  static void SetFocused(bool focused);
};

}  // namespace engine
