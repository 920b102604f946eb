/*
 * Runs level loads as coroutines: old scenes are unloaded, the new one is added beside the main
 * scene, and the loaded event follows a frame later.
 */
#include "levels/SceneLevelsProvider.h"

#include "engine/scene/SceneManager.h"

using namespace engine;

// The main scene takes build index 0 and is not a level.
int SceneLevelsProvider::LevelsCount() const { return SceneManager::sceneCountInBuildSettings() - 1; }

void SceneLevelsProvider::LoadLevel(int number) { StartCoroutine(LoadLevelCor(number)); }

void SceneLevelsProvider::Reload() { StartCoroutine(ReloadLevelCor()); }

Routine SceneLevelsProvider::LoadLevelCor(int number) {
  // Position 0 among the loaded scenes is the main one, so unloading starts from 1.
  co_await UnloadScenes(1);
  currentScene = number + 1;
  co_await StartCoroutine(Load());
  co_await NextFrame{};
  onLevelLoaded_.Raise();
}

Routine SceneLevelsProvider::UnloadScenes(int startFrom) {
  while (SceneManager::sceneCount() > startFrom) {
    Scene* scene = SceneManager::GetSceneAt(startFrom);
    auto unload = SceneManager::UnloadSceneAsync(*scene);
    co_await unload;
    if (!unload->succeeded) break;  // never spin on a scene that will not go
  }
}

// The prefetch wraps round: with 3 levels, scene 3 is followed by 3 % 3 + 1 = 1.
Routine SceneLevelsProvider::Load() {
  co_await SceneManager::LoadSceneAsync(currentScene, LoadSceneMode::Additive);
  if (activateNewScene)
    if (Scene* scene = SceneManager::GetSceneAt(1)) SceneManager::SetActiveScene(*scene);
  // The level after this one is read while this one is played, not in the frame that loads it.
  if (int levels = LevelsCount(); levels > 0) SceneManager::PrefetchScene(currentScene % levels + 1);
}

Routine SceneLevelsProvider::ReloadLevelCor() {
  co_await StartCoroutine(Unload());
  co_await StartCoroutine(Load());
  co_await NextFrame{};
  onLevelLoaded_.Raise();
}

// Takes a build index, unlike UnloadScenes, which counts positions among loaded scenes.
Routine SceneLevelsProvider::Unload() {
  if (currentScene > 0) co_await SceneManager::UnloadSceneAsync(currentScene);
}
