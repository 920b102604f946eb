/*
 * Stamps a line with its expiry time and the current frame, then hands it to the world's graphics
 * scene; a negative duration counts as zero.
 */
#include "engine/graphics/DebugDraw.h"

#include "engine/graphics/GraphicsScene.h"

namespace engine {

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color, float duration, bool depthTest) {
  World& world = World::Current();
  world.Service<GraphicsScene>().AddDebugLine(
      {from, to, color, world.clock().time + std::max(0.0f, duration), world.clock().frameCount, depthTest});
}

}  // namespace engine
