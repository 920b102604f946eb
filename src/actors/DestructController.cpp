#include "actors/DestructController.h"

#include "actors/ActorEvents.h"
#include "actors/FracturedController.h"
#include "coins/CoinSpawner.h"
#include "engine/core/Log.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/LevelController.h"

using namespace engine;

void DestructController::Start() { isUsedByPlayer = false; }

void DestructController::OnPunch(Transform*) {
  if (auto* spawner = GetComponent<CoinSpawner>()) {
    spawner->OnSpawnCoins(true);
    if (LevelController* level = LevelController::Instance.Get()) level->OnPunch.Raise();
  }
  if (GameObject* copy = Instantiate(FracturedPref)) {
    copy->transform().setPosition(transform().position());
    if (auto* fractured = copy->GetComponent<FracturedController>()) {
      for (const Ref<FracturedPart>& part : fractured->FracturedParts) {
        IPunchable* piece = part ? part->gameObject().GetComponent<IPunchable>() : nullptr;
        if (!piece) {
          Log::Error(gameObject().name + ": a piece of " + FracturedPref.path + " has no FracturedPart");
          continue;
        }
        // The burst is the piece's one punch, and debris is no hit on the VIP: without the flags
        // the pieces, which start inside one another, would punch each other (leaving at twice
        // the speed), the guard's fist would punch each again and the VIP would count each.
        piece->SetIsUsedByPlayer(true);
        piece->SetIsUsedByVIP(true);
        piece->OnPunch(&transform());
      }
    }
  }
  Disactive();
  ActorEvents::OnPropBurst.Raise(transform().position());
}

void DestructController::Disactive() {
  if (MeshRenderer* renderer = mesh.Get()) renderer->setEnabled(false);
}
