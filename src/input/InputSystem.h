/*
 * Declares the component that receives pointer callbacks and republishes them as events. A press
 * stores one point, a release stores the other and compares the two, while drags pass straight
 * through.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/EventHandlers.h"

// The game's touch surface: turns pointer notifications on its interface
// element into touch, release, swipe and drag events.
class InputSystem : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IDragHandler {
 public:
  enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

  static engine::Ref<InputSystem> Instance;
  engine::Event<InputSystem> OnTouch;
  engine::Event<InputSystem> OnRelease;
  // Raised after OnRelease of the same gesture, and at most once for it.
  engine::Event<InputSystem, SwipeDirection> OnSwipe;
  engine::Event<InputSystem, engine::Vector2> OnDragAction;

  void Awake() override;
  void Start() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  // Reads only the two stored points, so it reports on the latest press and release.
  void Swipe();

 private:
  void GetSwipePoints(engine::Vector3& point);
  engine::Ref<engine::Camera> _mainCamera;
  // Overwritten by each press, after OnTouch has been raised.
  engine::Vector3 _startTouchPosition{};
  engine::Vector3 _endTouchPosition{};
};
