/*
 * Raises events for presses, releases and drags, and names a swipe by comparing where the pointer
 * went down with where it came up.
 */
#include "input/InputSystem.h"

#include <cmath>

#include "engine/core/Input.h"

using namespace engine;

Ref<InputSystem> InputSystem::Instance;

void InputSystem::Awake() {
  if (!Instance) Instance = this;
}

void InputSystem::Start() { _mainCamera = Camera::main(); }

void InputSystem::OnPointerDown(PointerEventData&) {
  OnTouch.Raise();
  GetSwipePoints(_startTouchPosition);
}

void InputSystem::OnPointerUp(PointerEventData&) {
  OnRelease.Raise();
  GetSwipePoints(_endTouchPosition);
  Swipe();
}

void InputSystem::OnDrag(PointerEventData& eventData) { OnDragAction.Raise(eventData.delta); }

// Both points lie on the camera's near plane in world units, so swipe distances are small numbers
// and not pixels.
void InputSystem::GetSwipePoints(Vector3& point) {
  Vector2 screen = Input::mousePosition();
  point = _mainCamera->ScreenToWorldPoint({screen.x, screen.y, _mainCamera->nearClipPlane});
}

// The longer axis wins: d = (0.3, -0.1) raises Right. Equal lengths, including no movement, raise
// nothing.
void InputSystem::Swipe() {
  Vector3 d = _endTouchPosition - _startTouchPosition;
  Vector3 a{std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
  if (d.x > 0 && a.x > a.y) OnSwipe.Raise(SwipeDirection::Right);
  if (d.x < 0 && a.x > a.y) OnSwipe.Raise(SwipeDirection::Left);
  if (d.y > 0 && a.x < a.y) OnSwipe.Raise(SwipeDirection::Up);
  if (d.y < 0 && a.x < a.y) OnSwipe.Raise(SwipeDirection::Down);
}
