/*
 * Keeps a light in the scene's list while it is enabled. The light in use is the front of that
 * list, or null without a current world or lights.
 */
#include "engine/graphics/Light.h"

#include "engine/core/Transform.h"
#include "engine/graphics/GraphicsScene.h"

namespace engine {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  const auto& lights = world->Service<GraphicsScene>().lights();
  return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() { GraphicsScene::Current().Add(this); }
void Light::OnDisable() { GraphicsScene::Current().Remove(this); }

}  // namespace engine
