/*
 * Narrows trigger contacts to "Fan"-tagged objects whose punchable is not yet used by the player,
 * then marks it, punches it and gives haptic and event feedback.
 */
#include "actors/GuardCollisionController.h"

#include "actors/ActorEvents.h"
#include "actors/FanController.h"
#include "actors/IPunchable.h"
#include "engine/device/Haptics.h"
#include "engine/physics/Collider.h"

using namespace engine;

void GuardCollisionController::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  if (!touched.CompareTag("Fan")) return;
  // A fan still waiting for the VIP cannot be punched yet.
  if (FanController* fan = touched.GetComponent<FanController>(); fan && !fan->IsStartRun) return;
  IPunchable* punchable = FindPunchable(touched);
  if (!punchable || punchable->IsUsedByPlayer()) return;
  // Marked before the punch, so another contact with the same punchable stops at the check above.
  punchable->SetIsUsedByPlayer(true);
  punchable->OnPunch(&transform());
  Haptics::PlayMedium();
  ActorEvents::OnGuardPunch.Raise(transform().position());
}
