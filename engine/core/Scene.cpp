/*
 * Finds a scene's root objects by scanning the current world's object list on each call, so
 * rootCount also pays for a full scan.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (GameObject* go : World::Current().objects())
    if (go && !go->transform().parent() && go->scene() == this && !go->IsDestroyPending()) roots.push_back(go);
  return roots;
}

int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

}  // namespace engine
