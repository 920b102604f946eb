#pragma once
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"

// Throws coins out of a punched fan or prop, one every 0.05 s.
class CoinSpawner : public engine::Behaviour {
 public:
  int CoinsEmount = 0;
  // The game data's coin, taken at every call; it points into the game data (a copy of a
  // template reference would copy its path).
  const engine::TemplateRef* coinPref = nullptr;

  static constexpr float SpawnInterval = 0.05f;
  static constexpr float ThrowImpulse = 15;

  // With isDestoy the spawner's object goes once the last coin is out.
  void OnSpawnCoins(bool isDestoy);

 private:
  engine::Routine SpawnCoins(bool isDestroy);
};
