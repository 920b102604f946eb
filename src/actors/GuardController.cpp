/*
 * Moves the guard in two stages: OnUpdate applies the stick, or drifts forward at the VIP's base
 * speed while the stick rests, and LateUpdate then corrects the position against the limits. Start
 * copies the tuning values and subscribes to the game's events; OnGameStart hooks up OnUpdate, and
 * OnLevelEnd unhooks it. The same handlers, and mouse presses in between, choose which torso is
 * visible.
 */
#include "actors/GuardController.h"

#include <glm/geometric.hpp>

#include "actors/GuardAnimationController.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "game/UpdateBehaviour.h"

using namespace engine;

namespace {
void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& object : objects)
    if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void GuardController::Start() {
  // The numbers are copied once, so a later change to the shared data does not reach a guard that
  // has already started.
  const AllGameData& data = *GameC::Instance->AllGameData;
  speed = data.GuardSpeed;
  vipSpeed = data.VipSpeed;
  rightLimit = data.RightLimit;
  leftLimit = data.LeftLimit;
  upLimit = data.UpLimit;
  downLimit = data.DownLimit;
  radius = data.RadiusAroundVIP;
  animationController = GetComponent<GuardAnimationController>();
  VIP = LevelController::Instance->VIP;
  finish = LevelController::Instance->Finish;
  stick = GameC::Instance->Stick;
  ShowAnimTorso();
  if (GameObject* legs = animLegsVariant.Get()) legs->SetActive(true);
  GameC::Instance->OnGameStart.Subscribe(this, &GuardController::OnGameStart);
  GameC::Instance->OnLevelEnd.Subscribe(this, &GuardController::OnLevelEnd);
  GameC::Instance->RemoveUpdates.Subscribe(this, &GuardController::RemoveUpdates);
}

void GuardController::ShowAnimTorso() {
  SetAllActive(animTorsoRenders, true);
  SetAllActive(ragdollTorsRenders, false);
}

// The physics torso leaves the guard's hierarchy here, so it no longer goes away with the guard;
// OnDestroy has to destroy it explicitly.
void GuardController::ShowRagdollTorso() {
  if (GameObject* torso = ragdollTorso.Get()) torso->transform().SetParent(nullptr, true);
  SetAllActive(animTorsoRenders, false);
  SetAllActive(ragdollTorsRenders, true);
}

void GuardController::OnGameStart() {
  ShowRagdollTorso();
  if (GuardAnimationController* anim = animationController.Get()) anim->OnGameStart();
  // Dropped after the first start, so that a second raise cannot subscribe OnUpdate again and move
  // the guard twice a frame.
  GameC::Instance->OnGameStart.Unsubscribe(this, &GuardController::OnGameStart);
  UpdateBehaviour::Instance->OnUpdate.Subscribe(this, &GuardController::OnUpdate);
}

void GuardController::OnUpdate() {
  if (Input::GetMouseButtonDown(0)) ShowRagdollTorso();
  if (Input::GetMouseButtonUp(0)) ShowAnimTorso();

  Joystick* joystick = stick.Get();
  float h = joystick ? joystick->Horizontal() : 0;
  float v = joystick ? joystick->Vertical() : 0;
  float dt = Time::deltaTime();
  Transform& self = transform();
  Vector3 p = self.position();
  // Dead zone: the stick counts as resting only while both axes are within 0.1 of the centre.
  if (std::abs(h) > 0.1f || std::abs(v) > 0.1f) {
    p.x += h * speed * dt;
    // Pushing forward keeps pace with the VIP on top; pulling back does not.
    p.z += v > 0 ? v * (speed + vipSpeed) * dt : v * speed * dt;
    self.setPosition(p);
    // The target lies far out in the stick's direction, so the guard's own position hardly bends
    // the heading.
    self.LookAt(Vector3(h * 10000, 0, v * 10000));
  } else {
    // At rest the guard still advances at the VIP's base speed, so it is not left behind by a VIP
    // walking at that pace.
    p.z += vipSpeed * dt;
    self.setPosition(p);
    // One turn forward at a time, and none while facing forward: a new tween every
    // idle frame cost an allocation per frame for the same end.
    Vector3 ahead(0, 0, 10000);
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // absolute value is taken because q and -q are the same rotation. The tolerance of 1e-6 treats
    // headings within about 0.16 degrees as equal.
    if (!idleTurn_.IsActive() && std::abs(glm::dot(self.rotation(), math::LookRotation(ahead - p))) < 1 - 1e-6f)
      idleTurn_ = Tweens::LookAt(self, ahead, 0.15f).SetEase(Ease::Linear);
  }
}

// The limits are applied in sequence to a local copy: lane, finish, band, circle. Where two of
// them conflict the later one wins, so their order matters.
void GuardController::LateUpdate() {
  Transform& self = transform();
  Vector3 p = self.position();
  if (p.x > rightLimit)
    p.x = rightLimit;
  else if (p.x < leftLimit)
    p.x = leftLimit;
  // Stops 2.5 units short of the line: with the finish at z = 100 the guard gets no further than
  // 97.5 in this step.
  if (Transform* line = finish.Get(); line && p.z > line->position().z - 2.5f) p.z = line->position().z - 2.5f;
  if (Transform* vip = VIP.Get()) {
    Vector3 vp = vip->position();
    if (p.z < vp.z + downLimit)
      p.z = vp.z + downLimit;
    else if (p.z > vp.z + upLimit)
      p.z = vp.z + upLimit;
    Vector3 offset = p - vp;
    float distance = glm::length(offset);
    if (distance < radius) {
      // Exactly on the VIP there is no direction to push in; the zero vector avoids a division by
      // zero.
      Vector3 n = distance > 0 ? offset / distance : Vector3(0);
      p = Vector3(vp.x + n.x * radius, vp.y, vp.z + n.z * radius);
    }
  }
  if (p != self.position()) self.setPosition(p);
}

// Runs for the level-end event and, through RemoveUpdates, as a win when the play phase stops.
void GuardController::OnLevelEnd(bool isWin) {
  if (GameC* game = GameC::Instance.Get()) game->OnGameStart.Unsubscribe(this, &GuardController::OnGameStart);
  if (UpdateBehaviour* updates = UpdateBehaviour::Instance.Get())
    updates->OnUpdate.Unsubscribe(this, &GuardController::OnUpdate);
  ShowAnimTorso();
  // ShowAnimTorso has just hidden the physics torso; hiding the animated one as well leaves only
  // the end figure to show.
  SetAllActive(animTorsoRenders, false);
  if (GameObject* legs = animLegsVariant.Get()) legs->SetActive(false);
  if (GameObject* figure = animLevelEndVariant.Get()) figure->SetActive(true);
  if (GuardAnimationController* anim = animationController.Get()) anim->OnLevelEnd(isWin);
}

void GuardController::RemoveUpdates() { OnLevelEnd(true); }

void GuardController::OnDestroy() {
  // The singletons may already be gone during teardown, so each is checked before unsubscribing.
  if (GameC* game = GameC::Instance.Get()) {
    game->OnGameStart.Unsubscribe(this, &GuardController::OnGameStart);
    game->OnLevelEnd.Unsubscribe(this, &GuardController::OnLevelEnd);
    game->RemoveUpdates.Unsubscribe(this, &GuardController::RemoveUpdates);
  }
  if (UpdateBehaviour* updates = UpdateBehaviour::Instance.Get())
    updates->OnUpdate.Unsubscribe(this, &GuardController::OnUpdate);
  if (GameObject* torso = ragdollTorso.Get()) Destroy(torso);
  if (GameObject* legs = animLegsVariant.Get()) Destroy(legs);
}
