/*
 * Shows one view at a time by activating one camera's object and deactivating the other two. The
 * start framing puts the dolly at path position 1; when the game starts, a coroutine runs that
 * position down in steps and only then hands over to the VIP camera. Two lists of GameC,
 * subscribed to in Start, reset the dolly and place the final look-at target.
 */
#include "camera/CameraController.h"

#include "engine/core/GameObject.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "ui/MenuUI.h"

using namespace engine;

Ref<CameraController> CameraController::Instance;

void CameraController::Awake() {
  if (!Instance)
    Instance = this;
  else
    Destroy(&gameObject());
  DontDestroyOnLoad(&gameObject());
  if (StartCamera) startTrackedDolly = StartCamera->GetComponent<TrackedDolly>();
}

void CameraController::Start() {
  GameC::Instance->OnLevelEnd.Subscribe(this, &CameraController::OnLevelEnd);
  GameC::Instance->RemoveUpdates.Subscribe(this, &CameraController::RemoveUpdates);
}

void CameraController::SetStartCamera() {
  startTrackedDolly->pathPosition = 1;
  StartCamera->lookAt = startTarget;
  ActionCamera->follow = nullptr;
  ActionCamera->lookAt = nullptr;
  ActionCamera->transform().setPosition(VIPFollow->transform().position());
  ActionCamera->gameObject().SetActive(false);
  StartCamera->gameObject().SetActive(true);
  VIPFollow->gameObject().SetActive(false);
}

void CameraController::SetVIPCamera() {
  startTrackedDolly->pathPosition = 1;
  StartCoroutine(MoveRoutine());
}

Routine CameraController::MoveRoutine() {
  StartCamera->lookAt = LevelController::Instance->Guard;
  MenuUI::Instance->DisableeRestartButton();
  // Nine or so steps of 0.1, each 0.15 s long, take the position from 1 to about 0.1 in some 1.35
  // s; the restart button stays disabled until then.
  while (startTrackedDolly->pathPosition > 0.1f) {
    startTrackedDolly->pathPosition += -0.1f;
    co_await WaitSeconds{0.15};
  }
  MenuUI::Instance->EnableRestartButton();
  ActionCamera->gameObject().SetActive(false);
  StartCamera->gameObject().SetActive(false);
  VIPFollow->gameObject().SetActive(true);
}

void CameraController::SetVIP(Transform* vip) {
  VIPFollow->follow = vip;
  VIPFollow->lookAt = LevelController::Instance->Guard;
}

void CameraController::SetAсtionCamera(Transform* guard, Transform* vip) {
  ActionCamera->follow = vip;
  ActionCamera->lookAt = guard;
  StartCamera->gameObject().SetActive(false);
  VIPFollow->gameObject().SetActive(false);
  ActionCamera->gameObject().SetActive(true);
}

void CameraController::RemoveUpdates() {
  // With no level or no finish the target keeps its old place, and the VIP camera turns to it
  // there.
  if (Transform* target = finTarget.Get())
    if (LevelController* level = LevelController::Instance.Get(); level && level->Finish)
      target->setPosition(level->Finish->position() + finTargetOffset);
  VIPFollow->lookAt = finTarget;
}

void CameraController::OnLevelEnd(bool) { startTrackedDolly->pathPosition = 1; }
