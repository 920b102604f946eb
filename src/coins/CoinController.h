#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// A thrown coin: pops up, waits, flies to the guard and is credited exactly
// once, or at once if the level ends or restarts first.
class CoinController : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> player;

  static constexpr float WaitBeforeFlight = 0.5f;
  static constexpr float FlightTime = 0.15f;

  void Start() override;
  void OnDestroy() override;
  void MakeRoom() override;

 private:
  engine::Routine DelayThenMove();
  void MoveToPlayer();
  void Credit(bool stopFlight);
  void OnLevelEnd(bool obj);
  void OnRestart();
  bool credited = false;
};
