/*
 * Turns a held pointer, or the keyboard when none is held, into a direction of length at most 1.
 * OnPointerDown claims the stick for one pointer id, and drags and releases of other pointers are
 * ignored until Release gives it up. Both sources pass through Shape, so axis limits and the dead
 * zone apply to either.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 Joystick::Shape(Vector2 v) const {
  if (axisOptions == AxisOptions::Horizontal) v.y = 0;
  if (axisOptions == AxisOptions::Vertical) v.x = 0;
  float length = glm::length(v);
  // Written as a negation so that a NaN length also reads as rest.
  if (!(length > deadZone) || !std::isfinite(length)) return {0, 0};
  // (3, 4) has length 5 and becomes (0.6, 0.8). Shorter deflections pass unchanged and are not
  // rescaled to start at the dead zone.
  return length > 1 ? v / length : v;
}

Vector2 Joystick::Direction() const {
  if (IsHeld() || !keyboardInput) return input_;
  float x = float(Input::GetKey(Key::D) || Input::GetKey(Key::Right)) -
            float(Input::GetKey(Key::A) || Input::GetKey(Key::Left));
  float y =
      float(Input::GetKey(Key::W) || Input::GetKey(Key::Up)) - float(Input::GetKey(Key::S) || Input::GetKey(Key::Down));
  return Shape({x, y});
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
  if (IsHeld() && eventData.pointerId != pointerId_) return;  // another finger holds it
  pointerId_ = eventData.pointerId;
  pressPosition_ = eventData.position;
  // The background is placed before Follow, which measures the deflection from its centre.
  if (RectTransform* bg = background.Get(); bg && floating) {
    bg->SetScreenPosition(eventData.position);
    bg->gameObject().SetActive(true);
  }
  Follow(eventData.position);
}

void Joystick::OnDrag(PointerEventData& eventData) {
  if (eventData.pointerId == pointerId_) Follow(eventData.position);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
  if (eventData.pointerId == pointerId_) Release();
}

void Joystick::Follow(Vector2 screen) {
  Vector2 centre = pressPosition_;
  Vector2 radius{defaultRadius, defaultRadius};
  // radius is in screen units, to match the pointer; localRadius is in the background's own units,
  // to place the handle. A background 200 wide at scale 1.5 has 100 and 150: an offset of 75 reads
  // 0.5 and moves the handle by 50 * handleRange.
  Vector2 localRadius = radius;
  RectTransform* bg = background.Get();
  if (bg) {
    Rect r = bg->rect();
    localRadius = r.size() * 0.5f;
    Vector3 c = bg->transform().TransformPoint({r.center(), 0});
    Canvas* canvas = bg->rootCanvas();
    centre = canvas ? canvas->WorldToScreenPoint(c) : Vector2(c);
    Vector3 scale = bg->transform().lossyScale();
    radius = localRadius * glm::abs(Vector2(scale));
  } else if (Canvas* canvas = GetComponentInParent<Canvas>(true)) {
    radius *= canvas->scaleFactor();
  }
  Vector2 offset = screen - centre;
  // An axis with no radius reads 0 instead of dividing by zero.
  input_ = Shape({radius.x > 0 ? offset.x / radius.x : 0, radius.y > 0 ? offset.y / radius.y : 0});
  if (RectTransform* knob = handle.Get()) knob->setAnchoredPosition(input_ * localRadius * handleRange);
}

void Joystick::Release() {
  pointerId_ = -1;
  input_ = {0, 0};
  if (RectTransform* knob = handle.Get()) knob->setAnchoredPosition({0, 0});
  if (RectTransform* bg = background.Get(); bg && floating) bg->gameObject().SetActive(false);
}

void Joystick::Start() {
  if (RectTransform* bg = background.Get(); bg && floating && !IsHeld()) bg->gameObject().SetActive(false);
}

void Joystick::OnDisable() {
  // Once disabled, the stick no longer receives OnPointerUp. Without this it would stay held and
  // refuse other pointers.
  if (IsHeld()) Release();
}

}  // namespace engine
