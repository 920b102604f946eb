#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Interfaces a behaviour implements to take events from the event system. An
// event goes to the topmost element under the pointer, or to the nearest
// ancestor that handles it; every enabled handler of that kind on that object
// receives it.
struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};

struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
// Goes to the object that took the press, wherever the pointer is released.
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// Press and release over the same handler.
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
// The object that takes drags is the nearest one with an IDragHandler.
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Keyboard focus: the selected object (a pressed button or input field).
struct ISelectHandler : virtual IEventSystemHandler {
  virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
  virtual void OnDeselect() = 0;
};
// Every frame while selected, after the pointer events.
struct IUpdateSelectedHandler : virtual IEventSystemHandler {
  virtual void OnUpdateSelected() = 0;
};

}  // namespace engine
