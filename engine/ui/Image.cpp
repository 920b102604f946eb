/*
 * Computes which part of a rectangle a linear fill shows and the angle at which a radial fill
 * starts.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

float Image::clampedFillAmount() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

Rect Image::FilledPart(const Rect& full) const {
  if (type != Type::Filled) return full;
  float f = clampedFillAmount();
  Rect part = full;
  if (fillMethod == FillMethod::Horizontal) {
    part.width = full.width * f;
    // With x = 10, width 200 and a fill of 0.25, the part is 50 wide and starts at 210 - 50 = 160.
    if (fillOrigin == 1) part.x = full.xMax() - part.width;  // fills from the right
  } else if (fillMethod == FillMethod::Vertical) {
    part.height = full.height * f;
    if (fillOrigin == 1) part.y = full.yMax() - part.height;  // fills from the top
  }
  return part;
}

float Image::RadialStartDegrees() const {
  switch (fillOrigin) {
    case 1: return 0;     // right
    case 2: return 90;    // top
    case 3: return 180;   // left
    default: return 270;  // bottom
  }
}

}  // namespace engine
