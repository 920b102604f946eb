/*
 * Tracks whether an element is pressed and fades its graphic's tint towards the colour of its
 * state. Pointer events only set the pressed flag and the focus; Update works out the wanted tint
 * each time and moves the graphic towards it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Scaled(const Color& c, float k) {
  return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), std::min(c.a * k, 1.0f)};
}
}  // namespace

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Evaluate(gameObject()).interactable; }

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::Select() {
  if (isActiveAndEnabled()) EventSystem::Current().SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  Select();
}

// Clears the flag without asking IsInteractable, so an element switched off while held does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

Color Selectable::StateTint() const {
  const Color& c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
  return Scaled(c, colors.colorMultiplier);
}

void Selectable::UpdateTint(bool instant) {
  Graphic* g = TargetGraphic();
  if (!g || transition != Transition::ColorTint) return;
  Color wanted = StateTint();
  // A new target restarts the fade from the graphic's current tint, so a change halfway through
  // does not jump.
  if (!(wanted == fadeTo_)) {
    fadeFrom_ = g->tint;
    fadeTo_ = wanted;
    fadeElapsed_ = 0;
  }
  if (instant || colors.fadeDuration <= 0) {
    g->tint = wanted;
    return;
  }
  fadeElapsed_ += Time::unscaledDeltaTime();
  // After 0.025 of 0.1 seconds t is 0.25, so a channel going from 1 to 0.78 stands at 0.945.
  g->tint = Lerp(fadeFrom_, fadeTo_, std::clamp(fadeElapsed_ / colors.fadeDuration, 0.0f, 1.0f));
}

void Selectable::Start() { UpdateTint(true); }
void Selectable::Update() { UpdateTint(false); }

void Selectable::OnDisable() {
  pressed_ = false;
  UpdateTint(true);
}

}  // namespace engine
