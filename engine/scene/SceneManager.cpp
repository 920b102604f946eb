#include "engine/scene/SceneManager.h"

#include "engine/scene/SceneSystem.h"

namespace engine {

int SceneManager::sceneCountInBuildSettings() { return SceneSystem::Get().sceneCountInBuildSettings(); }
int SceneManager::sceneCount() { return SceneSystem::Get().sceneCount(); }
Scene* SceneManager::GetSceneAt(int index) { return SceneSystem::Get().GetSceneAt(index); }
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  return SceneSystem::Get().GetSceneByBuildIndex(buildIndex);
}
Scene& SceneManager::GetActiveScene() { return SceneSystem::Get().GetActiveScene(); }
bool SceneManager::SetActiveScene(Scene& scene) { return SceneSystem::Get().SetActiveScene(scene); }

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return SceneSystem::Get().LoadSceneAsync(buildIndex, mode);
}
std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
  return SceneSystem::Get().UnloadSceneAsync(scene);
}
std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  return SceneSystem::Get().UnloadSceneAsync(buildIndex);
}
Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  return SceneSystem::Get().LoadScene(buildIndex, mode);
}

}  // namespace engine
