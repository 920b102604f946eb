#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

// Something an interface draws: an image or a text label.
//
// For the renderer: the element covers its RectTransform's rectangle
// (GetScreenCorners for screen-space canvases, GetWorldCorners for world-space
// ones); draw it in drawColor(), in the order CanvasRegistry::Rebuild gives.
class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  // Whether the element takes pointer events (and so hides those below it).
  bool raycastTarget = true;
  // Multiplied into color when drawn; a button's colour transition drives it.
  Color tint{1, 1, 1, 1};

  // Added with the defaults when the object has none.
  RectTransform& rectTransform() const;
  // The root canvas this element is drawn on, or null.
  Canvas* canvas() const;
  // The product of the canvas groups' alphas above (and on) this element.
  float groupAlpha() const;
  // color * tint, with the alpha also multiplied by groupAlpha().
  Color drawColor() const;
  // Active, enabled, a raycast target and under groups that block raycasts.
  bool IsRaycastable() const;

 protected:
  Graphic() = default;  // only images and labels are made
};

}  // namespace engine
