#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/AllGameData.h"

namespace engine {
class Joystick;
}

// Runs the play: starts the game, starts, ends and restarts levels, and runs
// the multiplier phase. Everything it does is announced through its lists.
class GameC : public engine::Behaviour {
 public:
  static engine::Ref<GameC> Instance;

  engine::AssetRef<::AllGameData> AllGameData;
  engine::Ref<engine::Joystick> Stick;

  engine::Event<GameC> OnInitComplite;
  engine::Event<GameC, int> OnLevelStart;
  engine::Event<GameC, bool> OnLevelEnd;
  engine::CallbackList<> RemoveUpdates;
  engine::CallbackList<> OnGameStart;
  bool OnMutiply = false;
  int CoinsPerLVL = 0;
  engine::Event<GameC> OnRestart;

  void StartMultiply();
  void LoadLevel();
  void LevelEnd(bool playerWin);
  void NextLevel();
  void RestartLevel();

  void Awake() override;
  void Start() override;

 private:
  void GameStart();
  void UnloadLevel(bool nextLvl);
  engine::Routine MultiplyController();
  void OnPunch();
  int punchCount = 0;
};
