#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "scenario/ShippedLevelPlay.h"

using namespace engine;

namespace {

// The game's own first level, played headless to its end: left to itself the VIP
// is mobbed; a guard steered at the nearest running fan brings the VIP through.
class RealLevelTest : public ShippedLevelPlay {
 protected:
  static int Heard(const std::string& sound) {
    return static_cast<int>(std::count(Audio::Played().begin(), Audio::Played().end(), sound));
  }
};

TEST_F(RealLevelTest, LeftToItselfTheVipIsMobbedBeforeTheFinish) {
  Outcome* outcome = StartLevel(0);
  EXPECT_EQ(PlayOut(outcome, 40, [] {}), 0);
  EXPECT_EQ(Heard("vip hit"), GameC::Instance->AllGameData->VIPMaxHp) << "one sound per health point lost";
  EXPECT_EQ(Audio::Played().back(), "loss");
}

TEST_F(RealLevelTest, AGuardSteeredAtTheFansBringsTheVipThrough) {
  Outcome* outcome = StartLevel(0);
  EXPECT_EQ(PlayOut(outcome, 40, [&] { SteerTowards(Threat()); }), 1);
  EXPECT_GT(GameC::Instance->CoinsPerLVL, 0) << "punched fans threw coins";
  EXPECT_GT(Heard("punch"), 0);
  EXPECT_EQ(Heard("coin"), GameC::Instance->CoinsPerLVL) << "a chime per coin credited";
  EXPECT_EQ(Audio::Played().back(), "win");
}

}  // namespace
