/*
 * Hands each static call to the current SceneSystem, looked up anew every time, so no state is
 * kept here that a change of world could leave stale.
 */
#include "engine/scene/SceneManager.h"

#include "engine/scene/SceneSystem.h"

namespace engine {

int SceneManager::sceneCountInBuildSettings() { return SceneSystem::Current().sceneCountInBuildSettings(); }
int SceneManager::sceneCount() { return SceneSystem::Current().sceneCount(); }
Scene* SceneManager::GetSceneAt(int index) { return SceneSystem::Current().GetSceneAt(index); }
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  return SceneSystem::Current().GetSceneByBuildIndex(buildIndex);
}
Scene& SceneManager::GetActiveScene() { return SceneSystem::Current().GetActiveScene(); }
bool SceneManager::SetActiveScene(Scene& scene) { return SceneSystem::Current().SetActiveScene(scene); }

// Gives null for a build index out of range; otherwise the operation is only queued here and
// completes in a later scene-operations step.
std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return SceneSystem::Current().LoadSceneAsync(buildIndex, mode);
}
std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
  return SceneSystem::Current().UnloadSceneAsync(scene);
}
std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  return SceneSystem::Current().UnloadSceneAsync(buildIndex);
}
void SceneManager::PrefetchScene(int buildIndex) { SceneSystem::Current().PrefetchScene(buildIndex); }
// Builds and wakes the scene before returning, without waiting for the operations still queued.
Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  return SceneSystem::Current().LoadScene(buildIndex, mode);
}

}  // namespace engine
