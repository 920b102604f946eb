#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// What the event system tells a handler about one pointer.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{};       // screen pixels, origin bottom-left
  Vector2 delta{};          // in drag events: the movement since the previous drag event (or the press)
  Vector2 pressPosition{};  // where the pointer went down
  bool dragging = false;
  bool eligibleForClick = false;

  // The topmost element under the pointer at the press, and the objects
  // that took the press, the click and the drag (the element or an ancestor).
  Ref<GameObject> pointerPressRaycast;
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerClick;
  Ref<GameObject> pointerDrag;
};

}  // namespace engine
