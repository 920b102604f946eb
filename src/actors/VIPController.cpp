/*
 * Drives the VIP from level start to defeat or arrival. OnGameStart hooks up OnUpdate, which walks
 * it forward, while OnTriggerEnter sorts contacts by tag into starting fans, taking damage,
 * finishing or spawning. Both endings unhook OnUpdate: Defeat through lost health, OnLevelEnd
 * through the RemoveUpdates event that the finish contact raises.
 */
#include "actors/VIPController.h"

#include <algorithm>

#include "actors/ActorEvents.h"
#include "actors/FanController.h"
#include "actors/FanTriggerController.h"
#include "actors/IPunchable.h"
#include "camera/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "game/UpdateBehaviour.h"

using namespace engine;

void VIPController::Start() {
  if (Canvas* c = canvas.Get()) c->worldCamera = Camera::main();
  speed = GameC::Instance->AllGameData->VipSpeed;
  hp = maxHp = GameC::Instance->AllGameData->VIPMaxHp;
  if (CameraController* rig = CameraController::Instance.Get()) rig->SetVIP(&transform());
  GameC::Instance->OnGameStart.Subscribe(this, &VIPController::OnGameStart);
  GameC::Instance->RemoveUpdates.Subscribe(this, &VIPController::OnLevelEnd);
  Guard = LevelController::Instance->Guard;
}

void VIPController::OnGameStart() {
  if (Animator* a = anim.Get()) a->SetTrigger("OnLevelStart");
  GameC::Instance->OnGameStart.Unsubscribe(this, &VIPController::OnGameStart);
  UpdateBehaviour::Instance->OnUpdate.Subscribe(this, &VIPController::OnUpdate);
}

void VIPController::OnUpdate() {
  Transform& self = transform();
  Vector3 p = self.position();
  // The guard's lead adds up to 3.5 to the speed, in full from 20 units on; a guard behind, or
  // none, adds nothing. A lead of 8 gives t = 0.4 and 1.4 extra, which passes the 1.25 needed for
  // running; the switch comes at a lead of about 7.14.
  float lead = Guard ? Guard->position().z - p.z : 0;
  float t = std::clamp(lead / 20.0f, 0.0f, 1.0f);
  spd = speed + 3.5f * t;
  if (Animator* a = anim.Get()) a->SetBool("IsRun", spd > speed + 1.25f);
  p.z += spd * Time::deltaTime();
  self.setPosition(p);
}

void VIPController::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  if (touched.CompareTag("Fan")) {
    // Walking into a waiting fan's start area only sets it running.
    if (FanController* fan = touched.GetComponent<FanController>(); fan && !fan->IsStartRun) {
      fan->OnStartRun();
      return;
    }
    IPunchable* punchable = FindPunchable(touched);
    // Several colliders of one body can lead to the same punchable; its flag keeps them from
    // costing a point each.
    if (punchable && !punchable->IsUsedByVIP()) {
      punchable->SetIsUsedByVIP(true);
      OnDammaged();
    }
  }
  if (touched.CompareTag("Finish")) GameC::Instance->RemoveUpdates.Raise();
  if (touched.CompareTag("FanTrigger")) {
    if (FanTriggerController* trigger = touched.GetComponent<FanTriggerController>(); trigger && !trigger->isSpawn)
      trigger->OnTrigerSpawn();
  }
}

void VIPController::OnDammaged() {
  hp -= 1;
  // Raised before the zero check, so listeners hear of the final hit too.
  ActorEvents::OnVipHit.Raise(transform().position(), hp);
  if (hp <= 0) {
    Defeat();
    return;
  }
  // The casts keep the fraction: 3 of 4 points fill 0.75, where integer division would give 0.
  if (Image* bar = HPOutine.Get()) bar->fillAmount = static_cast<float>(hp) / static_cast<float>(maxHp);
}

void VIPController::Defeat() {
  if (Animator* a = anim.Get()) a->setEnabled(false);
  // OnDammaged returns before its own bar update on the last hit, so the bar is emptied here.
  if (Image* bar = HPOutine.Get()) bar->fillAmount = 0;
  UpdateBehaviour::Instance->OnUpdate.Unsubscribe(this, &VIPController::OnUpdate);
  GameC::Instance->LevelEnd(false);
}

void VIPController::OnLevelEnd() {
  StartCoroutine(Arrival());
  UpdateBehaviour::Instance->OnUpdate.Unsubscribe(this, &VIPController::OnUpdate);
}

// The object goes 3.5 seconds after arrival. The animator is fetched anew after each wait, as it
// may have gone meanwhile.
Routine VIPController::Arrival() {
  if (Animator* a = anim.Get()) a->SetTrigger("Rotate");
  co_await WaitSeconds{1};
  if (Animator* a = anim.Get()) a->SetTrigger("Sit");
  co_await WaitSeconds{2.5};
  Destroy(&gameObject());
}

// Arrival destroys this object while the game may live on, so no event may keep a handler into it.
void VIPController::OnDestroy() {
  if (GameC* game = GameC::Instance.Get()) {
    game->OnGameStart.Unsubscribe(this, &VIPController::OnGameStart);
    game->RemoveUpdates.Unsubscribe(this, &VIPController::OnLevelEnd);
  }
  if (UpdateBehaviour* updates = UpdateBehaviour::Instance.Get())
    updates->OnUpdate.Unsubscribe(this, &VIPController::OnUpdate);
}
