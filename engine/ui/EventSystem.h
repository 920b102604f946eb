#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

// Routes the frame's pointer input to interface elements, at FramePhase::Input
// (right after the frame's input state is built, before any FixedUpdate or
// Update). Made by the first canvas that is enabled.
//
// The target of a pointer is the topmost raycastable graphic under it on a
// screen-space canvas (draw order: canvas sortingOrder, then hierarchy order,
// later siblings on top). A graphic that is not a raycast target, or that is
// under a canvas group that does not block raycasts, lets the pointer through
// to what lies below; any other graphic takes it, whether or not something on
// it handles the event (a non-interactable button swallows the click).
//
// - Down: IPointerDownHandler on the target or its nearest ancestor that has one.
// - Up: to the object that took the press, wherever the pointer is.
// - Click: when the release is over the same click handler as the press and
//   no drag took the pointer away from it.
// - Drag: once the pointer has moved pixelDragThreshold from the press,
//   BeginDrag then Drag in the same frame, then Drag in every frame it moves,
//   each with the movement since the previous drag event (the first since the
//   press); EndDrag at the release.
// Events are taken in the order they arrived; several moves of one pointer
// in a frame give one drag event.
class EventSystem : public WorldService {
 public:
  explicit EventSystem(World& world);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The current world's event system (made on first use).
  static EventSystem& Current();
  // Whether the pointer is over an element that takes pointer events.
  static bool IsPointerOverUI(int pointerId = 0);

  float pixelDragThreshold = 10;

  // The topmost graphic that takes pointer events at a screen point, or null.
  Graphic* Raycast(Vector2 screen);
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Moves keyboard focus: deselects the old object, selects the new one (or none).
  void SetSelectedGameObject(GameObject* object);
  // What the system knows of a pointer; null when it has not seen it.
  const PointerEventData* GetPointerData(int pointerId) const;

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool hasPendingMove = false;
    Vector2 pendingMove{};
    Vector2 lastDragPosition{};
  };
  void Process();
  PointerState& State(int pointerId);
  void FlushMove(PointerState& state);
  void Press(PointerState& state, Vector2 position);
  void Move(PointerState& state, Vector2 position);
  void Release(PointerState& state, Vector2 position);
  void UpdateSelected();

  World& world_;
  int hook_ = 0;
  bool stale_ = true;  // a handler ran since the draw list was built
  std::vector<PointerState> pointers_;
  Ref<GameObject> selected_;
};

}  // namespace engine
