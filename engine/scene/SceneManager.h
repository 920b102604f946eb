#pragma once
#include <memory>

#include "engine/scene/SceneOperation.h"

namespace engine {

class Scene;

// The scene operations game code uses, on the current world's SceneSystem.
// Build index 0 is the main scene, level k is build index k + 1.
class SceneManager {
 public:
  static int sceneCountInBuildSettings();
  // Loaded scenes, in load order, without the persistent scene.
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByBuildIndex(int buildIndex);
  static Scene& GetActiveScene();
  static bool SetActiveScene(Scene& scene);

  static std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
  static std::shared_ptr<SceneOperation> UnloadSceneAsync(const Scene& scene);
  static std::shared_ptr<SceneOperation> UnloadSceneAsync(int buildIndex);
  static Scene* LoadScene(int buildIndex, LoadSceneMode mode);
  // Reads the scene's file in the background, for a load of it that is likely soon.
  static void PrefetchScene(int buildIndex);
};

}  // namespace engine
