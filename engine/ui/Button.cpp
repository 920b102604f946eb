#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // A copy: a listener may change the authored list.
  std::vector<PersistentCall> calls = onClickCalls;
  for (const PersistentCall& call : calls) call.Invoke();
  onClick.Raise();
}

}  // namespace engine
