/*
 * Plays the guard level through its two endings, using the scenario fixture to load it, touch the
 * screen and step time. The first test follows the VIP to the finish, into the car and out of the
 * scene, checking the time of each stage against the moment of finishing. The second puts enough
 * fans in the path to use up the VIP's points and checks that the loss is final. Both count events
 * through subscriptions made before the touch that starts play.
 */
#include "GuardLevelScenario.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "ui/CanvasGroupUI.h"
#include "ui/MenuUI.h"

using namespace engine;

namespace {

// Plays ActorLevel1 from the first touch to the win, with no input but the touch.
TEST_F(GuardLevelScenario, TheVipWalksToTheFinishAndTheCarWinsTheLevel) {
  ASSERT_TRUE(LoadLevel());
  // A Ref rather than a plain pointer, because the test later waits for this object to be
  // destroyed.
  Ref<GameObject> vipObject = &vip().gameObject();
  GuardController& g = guard();
  Animator& vipAnim = *vip().anim;
  CarController& theCar = *car();
  // Remembered so that the test can tell a standing car from one that has driven off.
  const float carX = theCar.transform().position().x;
  float finishedAt = -1;
  int finishes = 0, wins = 0;
  GameC::Instance->RemoveUpdates.Subscribe(&g, 1, [&] {
    ++finishes;
    finishedAt = Time::time();
  });
  // A loss subtracts 100, so a single one spoils the final check for exactly 1 win and cannot pass
  // for a missing event.
  GameC::Instance->OnLevelEnd.Subscribe(&g, 2, [&](bool won) { wins += won ? 1 : -100; });
  Touch();
  EXPECT_EQ(vipAnim.TargetStateName(), "Walk");
  // The second argument caps the wait at 1200 steps, so a VIP who gets stuck fails the test
  // instead of hanging it.
  ASSERT_TRUE(driver().StepUntil([&] { return finishes > 0; }, 60 * 20)) << "the VIP reaches the finish";
  EXPECT_GT(vipObject->transform().position().z, 29) << "at the finish line";
  EXPECT_EQ(vipAnim.TargetStateName(), "Turn");
  EXPECT_TRUE(g.animLevelEndVariant->activeSelf());
  EXPECT_FALSE(g.animLegsVariant->activeSelf());

  // Measures from the moment RemoveUpdates fired; the later stages are all timed from there.
  auto since = [&] { return Time::time() - finishedAt; };
  Vector3 stopped = vipObject->transform().position();
  ASSERT_TRUE(driver().StepUntil([&] { return vipAnim.TargetStateName() == "Sit"; }, 120));
  EXPECT_NEAR(since(), 1, 0.02f);
  EXPECT_EQ(vipObject->transform().position(), stopped) << "the VIP stops at the finish";

  ASSERT_TRUE(driver().StepUntil([&] { return wins != 0; }, 240));
  // The win comes 3 seconds after the finish, 2 seconds after the VIP begins to sit.
  EXPECT_NEAR(since(), 3, 0.02f);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(theCar.anim->TargetStateName(), "Closing");
  EXPECT_TRUE(MenuUI::Instance->winUI->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(theCar.transform().position().x, carX) << "the car still stands";
  EXPECT_EQ(g.animLevelEndVariant->GetComponent<Animator>()->TargetStateName(), "Cheer");

  // The Ref turns false once the VIP's object is destroyed, about half a second after the win.
  ASSERT_TRUE(driver().StepUntil([&] { return !vipObject; }, 60));
  EXPECT_NEAR(since(), 3.5f, 0.04f);
  Step(2);
  EXPECT_GT(theCar.transform().position().x, carX) << "drives off once the VIP is in";
  // By now the car has come to rest at x = 10.
  Step(100);
  EXPECT_FLOAT_EQ(theCar.transform().position().x, 10);
  // Checked again at the end, to catch an event that fires twice.
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(wins, 1);
}

// Fans stand in the VIP's path, out of the guard's reach: each one costs a point.
TEST_F(GuardLevelScenario, FansReachingTheVipMaxHpTimesLoseTheLevel) {
  ASSERT_TRUE(LoadLevel());
  // Read from the game data, so the number of fans follows the configured points.
  const int maxHp = GameC::Instance->AllGameData->VIPMaxHp;
  ASSERT_GT(maxHp, 0);
  std::vector<CountingPunchable*> fans;
  fans.reserve(maxHp);
  // Placed 3 units apart along the path, at z = 6, 9, 12 and so on, so the VIP meets them one
  // after another.
  for (int i = 0; i < maxHp; ++i) fans.push_back(Punchable({-0.2f, 1, 6.0f + 3 * i}));
  bool lost = false;
  int finishes = 0;
  GameC::Instance->OnLevelEnd.Subscribe(&guard(), 1, [&](bool won) { lost = !won; });
  GameC::Instance->RemoveUpdates.Subscribe(&guard(), 2, [&] { ++finishes; });
  Touch();
  ASSERT_TRUE(driver().StepUntil([&] { return lost; }, 60 * 12));
  for (CountingPunchable* fan : fans) {
    EXPECT_TRUE(fan->usedByVIP);
    EXPECT_EQ(fan->punches, 0) << "out of the guard's reach";
  }
  EXPECT_TRUE(MenuUI::Instance->loseUI->gameObject().activeSelf());
  // Steps on well past the loss, giving a late finish or win the chance to show itself.
  Step(600);
  EXPECT_EQ(finishes, 0) << "the frozen VIP never reaches the finish";
  EXPECT_FALSE(MenuUI::Instance->winUI->gameObject().activeSelf());
}

}  // namespace
