#pragma once
#include "engine/core/Math.h"

namespace engine {

// World-space lines for debugging, drawn over the scene by the renderer.
class DebugDraw {
 public:
  // A line that shows for `duration` seconds of game time; 0 means this frame only.
  static void Line(const Vector3& from, const Vector3& to, const Color& color = {1, 1, 1, 1}, float duration = 0,
                   bool depthTest = true);
};

}  // namespace engine
