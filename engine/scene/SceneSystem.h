#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/core/World.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneOperation.h"

namespace engine {

class Scene;
class SceneBuild;

// The world's scenes as the game sees them: the build list, the loaded scenes
// in load order (the persistent scene of DontDestroyOnLoad not counted), and
// loads and unloads that complete in the frame's scene-operations step, in the
// order they were asked for. An asynchronous load makes its objects and reads their
// fields a slice per frame (inactive, and its scene not yet among the loaded ones),
// then wakes them all in a frame of their own, so that no frame carries a whole level.
// A scene file with errors is refused: its errors go to the log and nothing of it stays.
class SceneSystem : public WorldService {
 public:
  explicit SceneSystem(World& world);
  ~SceneSystem() override;

  static SceneSystem& Current() { return World::Current().Service<SceneSystem>(); }

  // Read from the content root on first use; empty (with errors in the log) when broken.
  const BuildList& buildList();
  // Reads build.json again (after the content root changed).
  bool ReloadBuildList(ContentErrors* errors = nullptr);

  int sceneCountInBuildSettings() { return static_cast<int>(buildList().scenes.size()); }
  int sceneCount() const;
  Scene* GetSceneAt(int index) const;
  Scene* GetSceneByBuildIndex(int buildIndex) const;
  Scene* FindScene(int handle) const;
  bool IsLoaded(const Scene& scene) const { return FindScene(scene.handle()) == &scene; }

  // Null (with an error in the log) for a build index outside the build list.
  std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
  // Null (with an error in the log) for a scene that is not loaded or is the last one.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(const Scene& scene);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(int buildIndex);
  // Reads the scene's file in the background, for a load of it that is likely soon (the next level).
  void PrefetchScene(int buildIndex);
  // Loads at once (start-up): the scene, or null when its file was refused.
  Scene* LoadScene(int buildIndex, LoadSceneMode mode);

  bool SetActiveScene(Scene& scene);
  Scene& GetActiveScene() { return world_.activeScene(); }
  // Operations asked for and not yet completed.
  size_t PendingOperations() const { return queue_.size(); }
  // An asynchronous load's work per frame, objects made and then components' fields and
  // overrides read (a unit each): a few tenths of a millisecond.
  static constexpr size_t kLoadWorkPerFrame = 96;
  // Switching an object off costs about a quarter of a load's unit of work.
  static constexpr size_t kSwitchOffPerLoadWork = 4;
  void setLoadWorkPerFrame(size_t work) { loadWorkPerFrame_ = work > 0 ? work : 1; }

 private:
  struct PendingLoad {
    Scene* scene;
    std::unique_ptr<SceneBuild> build;
    bool built = false;  // every object made and its fields read; the wake-up still to come
  };
  void RunOperations();
  // Takes the operation a frame further; true when it is complete.
  bool Advance(SceneOperation& operation);
  PendingLoad StartLoad(int buildIndex);
  Scene* FinishLoad(PendingLoad& pending, LoadSceneMode mode);
  Scene* Load(int buildIndex, LoadSceneMode mode);
  bool Unload(int handle);
  std::vector<Scene*> LoadedScenes() const;

  World& world_;
  int hook_;
  std::optional<BuildList> buildList_;
  BuildList empty_;
  std::deque<std::shared_ptr<SceneOperation>> queue_;
  size_t loadWorkPerFrame_ = kLoadWorkPerFrame;
  std::optional<PendingLoad> building_;  // the load at the front of the queue, while it makes its objects
  Scene* switchedOff_ = nullptr;         // the unload at the front of the queue, its objects switched off
};

}  // namespace engine
