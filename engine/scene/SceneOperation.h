#pragma once
#include <memory>

#include "engine/core/Routine.h"

namespace engine {

class Scene;

enum class LoadSceneMode {
  Single,    // the other loaded scenes are unloaded
  Additive,  // the scene joins those already loaded
};

// A scene load or unload in flight; a routine can co_await it. It completes in
// the frame's scene-operations step, in the order the operations were asked for.
struct SceneOperation : AsyncOperation {
  enum class Kind { Load, Unload };
  Kind kind = Kind::Load;
  int buildIndex = -1;
  int sceneHandle = 0;  // of the scene loaded or to unload
  LoadSceneMode mode = LoadSceneMode::Additive;
  // False when the scene file was refused (its errors are in the log) or the scene was gone.
  bool succeeded = false;
};

}  // namespace engine
