#pragma once
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"

// Throws coins out of a punched fan or prop, one every 0.05 s.
class CoinSpawner : public engine::Behaviour {
 public:
  int CoinsEmount = 0;
  engine::TemplateRef coinPref;

  static constexpr float SpawnInterval = 0.05f;
  static constexpr float ThrowImpulse = 15;

  // With isDestoy the spawner's object goes once the last coin is out.
  void OnSpawnCoins(bool isDestoy);
  // Reuse by the instance pool: the coin template's path keeps its room, not its value.
  void TakeBuffers(CoinSpawner& other);

 private:
  engine::Routine SpawnCoins(bool isDestroy);
};
