/*
 * Borrows the main camera when a level is won and gives it back when the next level starts
 * loading. The showing flag pairs the two events, so a loading with no win before it changes
 * nothing. The camera and its former parent are remembered in between.
 */
#include "camera/WinStage.h"

#include "camera/MiniSceneHelper.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "game/GameC.h"
#include "levels/LevelsController.h"

using namespace engine;

void WinStage::Start() {
  GameC::Instance->OnLevelEnd.Subscribe(this, &WinStage::OnLevelEnd);
  LevelsController::Instance->OnLevelLoadingStart.Subscribe(this, &WinStage::OnLevelLoadingStart);
}

void WinStage::OnDestroy() {
  if (GameC* game = GameC::Instance.Get()) game->OnLevelEnd.Unsubscribe(this, &WinStage::OnLevelEnd);
  if (LevelsController* levels = LevelsController::Instance.Get())
    levels->OnLevelLoadingStart.Unsubscribe(this, &WinStage::OnLevelLoadingStart);
}

void WinStage::OnLevelEnd(bool playerWon) {
  Camera* camera = Camera::main();
  // A second win while showing must stop here, or the stage's anchor would be stored as the
  // camera's home and the camera would never get back to its rig.
  if (!playerWon || showing || !stage || !camera) return;
  showing = true;
  this->camera = &camera->transform();
  cameraHome = camera->transform().parent();
  stage->StartScene();
  stage->SetCamera(cameraPosition, glideTime, {});
}

void WinStage::OnLevelLoadingStart() {
  if (!showing) return;
  showing = false;
  // Back on the rig first: the camera hangs in the stage, and would go dark with it.
  if (Transform* lens = camera.Get()) {
    lens->SetParent(cameraHome.Get(), false);
    lens->setLocalPosition(Vector3(0));
    lens->setLocalRotation(Quaternion(1, 0, 0, 0));
  }
  stage->StopScene();  // also ends a glide still under way
}
