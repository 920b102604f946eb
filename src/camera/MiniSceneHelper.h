#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A small staged scene with camera anchors: hidden from its first frame,
// switched on and off, and able to carry the main camera to an anchor, at
// once or gliding over scaled time, then call back.
class MiniSceneHelper : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> CameraPositions;

  void StartScene();
  void StopScene();
  // `position` indexes CameraPositions; `callback` may be empty.
  void SetCamera(int position, float time, std::function<void()> callback);

  void Start() override;

 private:
  engine::Routine Glide(engine::Ref<engine::Transform> camera, float time, std::function<void()> callback);
};
