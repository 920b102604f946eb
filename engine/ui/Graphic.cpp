/*
 * Works out the colour and pointer behaviour of a drawn element, asking CanvasGroup::Evaluate on
 * every call instead of storing the group state.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return EnsureRectTransform(gameObject()); }

Canvas* Graphic::canvas() const { return rectTransform().rootCanvas(); }

float Graphic::groupAlpha() const { return CanvasGroup::Evaluate(gameObject()).alpha; }

Color Graphic::drawColor() const {
  float groups = groupAlpha();
  // Groups affect only the alpha: 0.8 from color, 0.5 from tint and 0.5 from groups give 0.2.
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groups};
}

bool Graphic::IsRaycastable() const {
  return raycastTarget && isActiveAndEnabled() && !IsDestroyPending() &&
         CanvasGroup::Evaluate(gameObject()).blocksRaycasts;
}

}  // namespace engine
