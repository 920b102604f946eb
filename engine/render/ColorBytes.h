#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// A colour as a vertex carries it: four normalised bytes, each channel clamped to [0, 1] and rounded.
struct ColorBytes {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  static ColorBytes Of(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
  static uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
};
static_assert(sizeof(ColorBytes) == 4, "read by GL as four normalised bytes");

}  // namespace engine
