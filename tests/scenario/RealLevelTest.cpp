#include <cmath>

#include "actors/FanController.h"
#include "app/GameStartup.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "scenario/LevelBot.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The game's own first level, played headless to its end: left to itself the VIP
// is mobbed; a guard steered at the nearest running fan brings the VIP through.
class RealLevelTest : public EngineTest {
 protected:
  struct Outcome : Behaviour {
    int result = -1;  // -1 still playing, 0 lost, 1 won
    void End(bool won) { result = won ? 1 : 0; }
  };

  Outcome* StartFirstLevel() {
    EXPECT_NE(StartGame(world(), SourceDir() / "content"), nullptr);
    Step(2);
    auto* outcome = GameObject::Create("outcome")->AddComponent<Outcome>();
    DontDestroyOnLoad(&outcome->gameObject());
    GameC::Instance->OnLevelEnd.Subscribe(outcome, &Outcome::End);
    Step(60);
    driver().Tap({540, 960});
    Step();
    return outcome;
  }
};

TEST_F(RealLevelTest, LeftToItselfTheVipIsMobbedBeforeTheFinish) {
  Outcome* outcome = StartFirstLevel();
  driver().StepUntil([&] { return outcome->result >= 0; }, 2400);
  EXPECT_EQ(outcome->result, 0);
}

TEST_F(RealLevelTest, AGuardSteeredAtTheFansBringsTheVipThrough) {
  Outcome* outcome = StartFirstLevel();
  LevelBot bot(driver());  // steers the guard at the running fan nearest the VIP
  for (int frame = 0; frame < 2400 && outcome->result < 0; ++frame) bot.Step();
  EXPECT_EQ(outcome->result, 1);
  EXPECT_GT(GameC::Instance->CoinsPerLVL, 0) << "punched fans threw coins";
}

}  // namespace
