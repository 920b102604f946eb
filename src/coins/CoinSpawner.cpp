/*
 * Throws its coins from a coroutine, so they come out one by one while play goes on.
 */
#include "coins/CoinSpawner.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "game/GameC.h"

using namespace engine;

void CoinSpawner::OnSpawnCoins(bool isDestoy) {
  coinPref = &GameC::Instance->AllGameData->CoinPref;
  StartCoroutine(SpawnCoins(isDestoy));
}

Routine CoinSpawner::SpawnCoins(bool isDestroy) {
  for (int i = 0; i < CoinsEmount; ++i) {
    if (GameObject* coin = coinPref ? Instantiate(*coinPref) : nullptr) {
      auto* body = coin->GetComponent<Rigidbody>();
      coin->transform().setPosition(transform().position() + Vector3(0, 2, 0));
      // A coin must have no parent, since the spawner's object may be destroyed while it still
      // flies.
      coin->transform().SetParent(nullptr, true);
      float rx = Random::Range(-1.0f, 1.0f);
      float rz = Random::Range(-1.0f, 1.0f);
      // With rx 0.5 and rz -1 the impulse is (7.5, 15, -15).
      if (body) body->AddForce((math::Up + Vector3(rx, 0, rz)) * ThrowImpulse, ForceMode::Impulse);
    }
    co_await WaitSeconds{SpawnInterval};
  }
  if (isDestroy) Destroy(&gameObject());
}
