#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A rectangle in a colour, showing a sprite when it has one.
//
// For the renderer: Simple draws the sprite over the whole rectangle. Filled
// shows fillAmount (clamped to 0..1) of it: Horizontal and Vertical cut the
// rectangle (FilledPart gives the shown part, which also maps the sprite's
// texture coordinates); Radial360 shows a pie slice of the rectangle starting
// at fillOrigin (RadialStartDegrees) and sweeping fillAmount * 360 degrees,
// clockwise unless fillClockwise is false.
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float clampedFillAmount() const;
  // The part of `full` (a rectangle in any space) that a Horizontal or
  // Vertical fill shows; all of it for Simple and Radial360.
  Rect FilledPart(const Rect& full) const;
  // Where a Radial360 fill starts, counter-clockwise from the +x axis.
  float RadialStartDegrees() const;
};

}  // namespace engine
