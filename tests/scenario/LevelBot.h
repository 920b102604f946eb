#pragma once
#include "app/AutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "game/GameC.h"

// Whole runs of the real game played by the reference bot (the same touches a player makes),
// counting the level ends. Create it once the game has started.
class LevelBot {
 public:
  explicit LevelBot(engine::HeadlessDriver& driver) : driver_(driver), player_(AutoPlayer::Create(driver.world())) {}

  // Plays one frame.
  void Step() {
    if (GameC* game = GameC::Instance.Get(); game && !counting_) {
      game->OnLevelEnd.Subscribe(player_, 1, [this](bool won) { ++(won ? wins : losses); });
      counting_ = true;
    }
    driver_.Step();
  }

  int levelsEnded() const { return wins + losses; }
  int wins = 0;
  int losses = 0;

 private:
  engine::HeadlessDriver& driver_;
  AutoPlayer* player_;
  bool counting_ = false;
};
