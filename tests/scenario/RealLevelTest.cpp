#include "scenario/ShippedLevelPlay.h"

namespace {

// The game's own first level, played headless to its end: left to itself the VIP
// is mobbed; a guard steered at the nearest running fan brings the VIP through.
using RealLevelTest = ShippedLevelPlay;

TEST_F(RealLevelTest, LeftToItselfTheVipIsMobbedBeforeTheFinish) {
  Outcome* outcome = StartLevel(0);
  EXPECT_EQ(PlayOut(outcome, 40, [] {}), 0);
}

TEST_F(RealLevelTest, AGuardSteeredAtTheFansBringsTheVipThrough) {
  Outcome* outcome = StartLevel(0);
  EXPECT_EQ(PlayOut(outcome, 40, [&] { SteerTowards(Threat()); }), 1);
  EXPECT_GT(GameC::Instance->CoinsPerLVL, 0) << "punched fans threw coins";
}

}  // namespace
