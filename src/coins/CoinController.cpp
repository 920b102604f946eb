/*
 * Runs one coin from its start to its credit: a wait of 0.5 s, a flight of 0.15 s, then one coin
 * added to the saved total and to the level's count. A level end or a restart takes the same
 * Credit path early. The credited flag lets only the first call of Credit count.
 */
#include "coins/CoinController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "save/SaveLoadSystem.h"

using namespace engine;

void CoinController::Start() {
  if (LevelController* level = LevelController::Instance.Get()) player = level->Guard;
  StartCoroutine(DelayThenMove());
  GameC::Instance->OnLevelEnd.Subscribe(this, &CoinController::OnLevelEnd);
  GameC::Instance->OnRestart.Subscribe(this, &CoinController::OnRestart);
}

void CoinController::MakeRoom() {
  // The subscriptions of its Start.
  if (GameC* game = GameC::Instance.Get()) {
    game->OnLevelEnd.ReserveOneMore();
    game->OnRestart.ReserveOneMore();
  }
}

void CoinController::OnDestroy() {
  if (GameC* game = GameC::Instance.Get()) {
    game->OnLevelEnd.Unsubscribe(this, &CoinController::OnLevelEnd);
    game->OnRestart.Unsubscribe(this, &CoinController::OnRestart);
  }
}

Routine CoinController::DelayThenMove() {
  co_await WaitSeconds{WaitBeforeFlight};
  MoveToPlayer();
}

void CoinController::MoveToPlayer() {
  Transform* guard = player.Get();
  if (!guard) {
    // Nobody to fly to: the saved total still gets the coin, the level's count does not.
    credited = true;
    SLS::Data().Game.Coins.SetValue(SLS::Data().Game.Coins.Value() + 1);
    SLS::Save();
    Destroy(&gameObject());
    return;
  }
  // Aims 2 units above where the guard stands now; the flight does not follow a guard who moves
  // on.
  Tweens::Move(transform(), guard->position() + Vector3(0, 2, 0), FlightTime).OnComplete([this] { Credit(false); });
}

void CoinController::Credit(bool stopFlight) {
  // A level end can land in the frame the flight completes: one credit only.
  if (credited) return;
  credited = true;
  if (stopFlight) {
    // Ends a pending wait as well as a flight under way. MoveToPlayer does not look at the flag,
    // so it must not run after this credit.
    StopAllCoroutines();
    Tweens::Kill(transform());
  }
  SLS::Data().Game.Coins.SetValue(SLS::Data().Game.Coins.Value() + 1);
  GameC::Instance->CoinsPerLVL = GameC::Instance->CoinsPerLVL + 1;
  SLS::Save();
  Destroy(&gameObject());
}

void CoinController::OnLevelEnd(bool) { Credit(true); }

void CoinController::OnRestart() { Credit(true); }
