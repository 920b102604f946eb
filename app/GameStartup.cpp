/*
 * Brings the game up to its main scene; the content root must be set before the build list is
 * read.
 */
#include "app/GameStartup.h"

#include "app/RegisterAllTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneSystem.h"

using namespace engine;

Scene* StartGame(World& world, const std::filesystem::path& contentRoot) {
  // The static's initializer runs once per process, so a repeated call skips registration but
  // still reloads the list and scene.
  static bool registered = [] {
    RegisterAllTypes(TypeRegistry::Current());
    return true;
  }();
  (void)registered;
  ContentLibrary& library = world.Service<ContentLibrary>();
  library.SetRoot(contentRoot);
  SceneSystem& scenes = world.Service<SceneSystem>();
  if (!scenes.ReloadBuildList() || scenes.sceneCountInBuildSettings() == 0) {
    Log::Error("the build list of " + contentRoot.string() + " is empty or broken");
    return nullptr;
  }
  return scenes.LoadScene(0, LoadSceneMode::Single);
}
