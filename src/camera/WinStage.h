#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class MiniSceneHelper;

// The stage behind the win panel: a won level lights it up and glides the
// camera to it; the next level's loading puts the camera back on its rig.
class WinStage : public engine::Behaviour {
 public:
  engine::Ref<MiniSceneHelper> stage;
  int cameraPosition = 0;
  float glideTime = 0.8f;

  void Start() override;
  void OnDestroy() override;

  bool IsShowing() const { return showing; }

 private:
  void OnLevelEnd(bool playerWon);
  void OnLevelLoadingStart();

  bool showing = false;
  engine::Ref<engine::Transform> camera;
  engine::Ref<engine::Transform> cameraHome;
};
