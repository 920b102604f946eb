#include "actors/GuardCollisionController.h"

#include "actors/IPunchable.h"
#include "engine/device/Haptics.h"
#include "engine/physics/Collider.h"

using namespace engine;

void GuardCollisionController::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  if (!touched.CompareTag("Fan")) return;
  IPunchable* punchable = FindPunchable(touched);
  if (!punchable || punchable->IsUsedByPlayer()) return;
  punchable->SetIsUsedByPlayer(true);
  punchable->OnPunch(&transform());
  Haptics::PlayMedium();
}
