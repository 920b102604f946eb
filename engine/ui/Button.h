#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A pressable element: a click (press and release over it) runs the
// listeners authored in content (onClickCalls), then those added in code
// (onClick), while the button is interactable. A button that is not
// interactable still takes the click, and nothing runs.
class Button : public Selectable, public IPointerClickHandler {
 public:
  CallbackList<> onClick;
  std::vector<PersistentCall> onClickCalls;

  void OnPointerClick(PointerEventData& eventData) override;
  // What a click does, for code that presses the button itself.
  void Press();
};

}  // namespace engine
