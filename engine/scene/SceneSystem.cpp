/*
 * Loads and unloads scenes, either at once or through a queue worked off in the frame's
 * scene-operations step. The Async calls check their request and queue an operation; RunOperations
 * advances the front one, which may take several frames, and those behind it wait. A queued load
 * keeps its half-built scene in `building_`, which hides it from LoadedScenes and so from every
 * lookup here until it is finished. LoadScene skips the queue but shares StartLoad and FinishLoad
 * with it.
 */
#include "engine/scene/SceneSystem.h"

#include <fmt/format.h>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/SceneBuild.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneSystem::SceneSystem(World& world) : world_(world) {
  hook_ = world_.AddHook(FrameHook::SceneOperations, [this] { RunOperations(); });
}

// The hook's lambda holds `this`, so it must not outlive the system.
SceneSystem::~SceneSystem() { world_.RemoveHook(hook_); }

// Loaded on first use. While loading fails, callers get the empty list, so every build index is
// out of range, and each call tries again.
const BuildList& SceneSystem::buildList() {
  if (!buildList_) ReloadBuildList();
  return buildList_ ? *buildList_ : empty_;
}

// A failed reload also drops the list held before. The errors are logged in any case and added to
// the caller's list, whose earlier entries stay.
bool SceneSystem::ReloadBuildList(ContentErrors* errors) {
  ContentErrors found;
  buildList_ = BuildList::Load(world_.Service<ContentLibrary>().root(), found);
  for (const ContentError& e : found) Log::Error(e.ToString());
  if (buildList_) buildList_->ApplyLayers();
  if (errors) errors->insert(errors->end(), found.begin(), found.end());
  return buildList_.has_value();
}

// Returns its own list, so a caller may unload scenes while walking it.
std::vector<Scene*> SceneSystem::LoadedScenes() const {
  Scene* persistent = &world_.PersistentScene();
  Scene* building = building_ ? building_->scene : nullptr;
  std::vector<Scene*> loaded;
  for (const auto& scene : world_.scenes())
    if (scene.get() != persistent && scene.get() != building) loaded.push_back(scene.get());
  return loaded;
}

int SceneSystem::sceneCount() const { return static_cast<int>(LoadedScenes().size()); }

Scene* SceneSystem::GetSceneAt(int index) const {
  std::vector<Scene*> loaded = LoadedScenes();
  if (index < 0 || index >= static_cast<int>(loaded.size())) {
    Log::Error(fmt::format("GetSceneAt({}): only {} scenes are loaded", index, loaded.size()));
    return nullptr;
  }
  return loaded[static_cast<size_t>(index)];
}

// If the same build index is loaded twice, the first in the world's order is returned.
Scene* SceneSystem::GetSceneByBuildIndex(int buildIndex) const {
  for (Scene* scene : LoadedScenes())
    if (scene->buildIndex() == buildIndex) return scene;
  return nullptr;
}

// Queued unloads keep a handle and not a pointer, so a scene that went away in the meantime is
// simply not found.
Scene* SceneSystem::FindScene(int handle) const {
  for (Scene* scene : LoadedScenes())
    if (scene->handle() == handle) return scene;
  return nullptr;
}

std::shared_ptr<SceneOperation> SceneSystem::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error(
        fmt::format("cannot load build index {}: the build has {} scenes", buildIndex, sceneCountInBuildSettings()));
    return nullptr;
  }
  PrefetchScene(buildIndex);  // read while the operations before it complete
  auto operation = std::make_shared<SceneOperation>();
  operation->kind = SceneOperation::Kind::Load;
  operation->buildIndex = buildIndex;
  operation->mode = mode;
  queue_.push_back(operation);
  return operation;
}

// Only a hint, so an index out of range is ignored without an error.
void SceneSystem::PrefetchScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return;
  world_.Service<ContentLibrary>().PrefetchScene(buildList().scenes[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<SceneOperation> SceneSystem::UnloadSceneAsync(const Scene& scene) {
  if (!IsLoaded(scene)) {
    Log::Error(fmt::format("cannot unload scene '{}': it is not loaded", scene.name()));
    return nullptr;
  }
  // Checked again in Unload, because the count can change while the operation waits. With two
  // scenes loaded, unloads of both pass here; the first leaves one scene, and the second then ends
  // with `succeeded` false.
  if (sceneCount() <= 1) {
    Log::Error(fmt::format("cannot unload scene '{}': it is the last loaded scene", scene.name()));
    return nullptr;
  }
  auto operation = std::make_shared<SceneOperation>();
  operation->kind = SceneOperation::Kind::Unload;
  operation->buildIndex = scene.buildIndex();
  operation->sceneHandle = scene.handle();
  queue_.push_back(operation);
  return operation;
}

std::shared_ptr<SceneOperation> SceneSystem::UnloadSceneAsync(int buildIndex) {
  Scene* scene = GetSceneByBuildIndex(buildIndex);
  if (!scene) {
    Log::Error(fmt::format("cannot unload build index {}: no such scene is loaded", buildIndex));
    return nullptr;
  }
  return UnloadSceneAsync(*scene);
}

Scene* SceneSystem::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error(
        fmt::format("cannot load build index {}: the build has {} scenes", buildIndex, sceneCountInBuildSettings()));
    return nullptr;
  }
  return Load(buildIndex, mode);
}

bool SceneSystem::SetActiveScene(Scene& scene) {
  if (!IsLoaded(scene)) {
    Log::Error(fmt::format("SetActiveScene: scene '{}' is not loaded", scene.name()));
    return false;
  }
  world_.setActiveScene(scene);
  return true;
}

void SceneSystem::RunOperations() {
  // Operations asked for while these complete (say, from an Awake) wait for the next frame.
  size_t due = queue_.size();
  for (size_t i = 0; i < due && !queue_.empty(); ++i) {
    if (!Advance(*queue_.front())) return;  // a load still building: the operations after it wait too
    // The local pointer keeps the operation alive past the pop, and it is off the queue before
    // Complete runs.
    std::shared_ptr<SceneOperation> operation = queue_.front();
    queue_.pop_front();
    operation->Complete();
  }
}

// Returns true once the operation is done, whether or not it succeeded; false asks to be called
// again next frame.
bool SceneSystem::Advance(SceneOperation& operation) {
  if (operation.kind == SceneOperation::Kind::Unload) {
    // A level's objects are switched off over a few frames, with no game code running between
    // them, and destroyed in the next: a level costs more than a frame can carry. A small scene
    // goes in one.
    Scene* scene = FindScene(operation.sceneHandle);
    // The last loaded scene is not switched off, since Unload will refuse it. Once `switchedOff_`
    // names this scene, the next frame falls through to the unload.
    if (scene && switchedOff_ != scene && sceneCount() > 1 &&
        world_.ObjectsIn(*scene, loadWorkPerFrame_ / 2 + 1) > loadWorkPerFrame_ / 2) {
      size_t work = loadWorkPerFrame_ * kSwitchOffPerLoadWork;
      const bool off = world_.SwitchOffScene(*scene, work);
      world_.HoldGameCode(!off);
      if (off) switchedOff_ = scene;
      return false;
    }
    // Cleared before the scene is destroyed, or a later scene at the same address would pass for
    // switched off.
    switchedOff_ = nullptr;
    // Also lifts the hold when the scene vanished while it was being switched off.
    world_.HoldGameCode(false);
    operation.succeeded = Unload(operation.sceneHandle);
    return true;
  }
  if (!building_) building_ = StartLoad(operation.buildIndex);
  if (!building_->built) {
    size_t work = loadWorkPerFrame_;
    // Step takes what it used off `work`. With a slice of 100, a build that ends with 70 left is
    // finished in this frame; with 30 left it waits, and the next frame skips this block because
    // `built` is set.
    building_->built = building_->build->Step(work);
    // Waking the level costs about a slice: after more than half of one, next frame.
    if (!building_->built || work < loadWorkPerFrame_ / 2) return false;
  }
  PendingLoad load = std::move(*building_);
  // Emptied before FinishLoad, so that LoadedScenes includes the new scene by the time its objects
  // wake, and the next load starts afresh.
  building_.reset();
  Scene* scene = FinishLoad(load, operation.mode);
  operation.succeeded = scene != nullptr;
  if (scene) {
    operation.sceneHandle = scene->handle();
    world_.StartInSlices();  // a level's Starts cost more than a frame can carry
  }
  return true;
}

// The index must be in range: LoadSceneAsync and LoadScene check it. The scene joins the world at
// once, before it has any content.
SceneSystem::PendingLoad SceneSystem::StartLoad(int buildIndex) {
  const std::string& path = buildList().scenes[static_cast<size_t>(buildIndex)];
  Scene& scene = world_.CreateScene(BuildList::SceneName(path), buildIndex);
  return {&scene, world_.Service<ContentLibrary>().BeginScene(path, scene)};
}

Scene* SceneSystem::Load(int buildIndex, LoadSceneMode mode) {
  PendingLoad load = StartLoad(buildIndex);
  load.build->StepAll();
  return FinishLoad(load, mode);
}

// A refused scene is removed before the mode is looked at, so a failed Single load leaves the
// other scenes and the active one as they were. Activate comes last, so the objects wake with the
// others already unloaded and, for Single, their own scene active.
Scene* SceneSystem::FinishLoad(PendingLoad& pending, LoadSceneMode mode) {
  Scene& scene = *pending.scene;
  HierarchyLoad load = pending.build->Finish();
  if (!load.ok) {
    for (const ContentError& e : load.errors) Log::Error(e.ToString());
    Log::Error(fmt::format("scene '{}' (build index {}) was refused: {} problem(s) in its content", scene.name(),
                           scene.buildIndex(), load.errors.size()));
    world_.UnloadScene(scene);
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    for (Scene* other : LoadedScenes())
      if (other != &scene) world_.UnloadScene(*other);
    world_.setActiveScene(scene);
  }
  load.Activate();
  return &scene;
}

// Looks the scene up afresh and gives false if it is gone or is the only one left.
bool SceneSystem::Unload(int handle) {
  Scene* scene = FindScene(handle);
  if (!scene) return false;  // already gone
  if (sceneCount() <= 1) {
    Log::Error(fmt::format("cannot unload scene '{}': it is the last loaded scene", scene->name()));
    return false;
  }
  world_.UnloadScene(*scene);
  return true;
}

}  // namespace engine
