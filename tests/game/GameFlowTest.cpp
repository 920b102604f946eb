/*
 * Plays through the main scene and checks the multiplier phase, banner, panels, level label and
 * camera at exact frames. The fixture loads the first level and stops before the first touch, so a
 * test that needs play calls Touch or sends the pointer itself. Tests drive the game through
 * GameC, the HUD and the level's events, then step frames at 60 a second and read the state back.
 * Many checks come in pairs, one just before a change and one at it, so a shift in timing shows
 * up.
 */
#include "engine/tween/Tweens.h"
#include "scenario/GameScenario.h"
#include "tween/FrameHooks.h"

using namespace engine;

namespace {

// The main scene with the first test level loaded and waiting for its first touch.
class GameFlowTest : public GameScenario {
 protected:
  GameFlowTest() {
    Step(2);
    EXPECT_TRUE(StepUntilLoaded());
    Step(15);
  }
  MenuUI& hud() { return *MenuUI::Instance; }
  // Raises the event directly, so no fight or contact is needed to count a punch.
  void Punch() { LevelController::Instance->OnPunch.Raise(); }
};

TEST_F(GameFlowTest, TheMultiplierPhaseCountsPunchesForItsWholeTimeOnly) {
  Punch();  // outside a phase: nobody listens
  EXPECT_FALSE(hud().MultiplyText->gameObject().activeSelf());
  GameC::Instance->StartMultiply();
  EXPECT_TRUE(GameC::Instance->OnMutiply);
  EXPECT_TRUE(hud().MultiplyText->gameObject().activeSelf());
  EXPECT_EQ(hud().MultiplyTextNUM->text, "X 1");
  // The phase starts at 1, so three punches give 4, the first count that reads AMAZING.
  for (int i = 0; i < 3; ++i) Punch();
  EXPECT_EQ(hud().MultiplyTextNUM->text, "X 4");
  EXPECT_EQ(hud().MultiplyText->text, "AMAZING");
  Step(110);  // 1.83 s
  EXPECT_TRUE(GameC::Instance->OnMutiply);
  // 112 frames in all, about 1.87 s, so the phase must end within these two frames.
  Step(2);
  EXPECT_FALSE(GameC::Instance->OnMutiply);
  EXPECT_FALSE(hud().MultiplyTextNUM->gameObject().activeSelf());
  Punch();
  EXPECT_EQ(hud().MultiplyTextNUM->text, "X 4") << "a punch after the phase is not counted";
}

TEST_F(GameFlowTest, ARestartCutsThePhaseShortAndALevelEndDoesNot) {
  GameC::Instance->StartMultiply();
  GameC::Instance->LevelEnd(true);
  EXPECT_FALSE(hud().MultiplyText->gameObject().activeSelf()) << "hidden before the panel opens";
  EXPECT_TRUE(GameC::Instance->OnMutiply) << "the phase runs on to its end";
  // 2 s is longer than the phase, which has to end by itself although the level is over.
  Step(120);
  EXPECT_FALSE(GameC::Instance->OnMutiply);

  GameC::Instance->StartMultiply();
  // Slowed time shows that the restart sets the scale back to 1 and does not merely leave it
  // alone.
  Time::setTimeScale(0.5f);
  GameC::Instance->RestartLevel();
  EXPECT_FALSE(GameC::Instance->OnMutiply);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(hud().MultiplyTextNUM->gameObject().activeSelf());
  ASSERT_TRUE(StepUntilLoaded());
  // The text was set to X 1 when the phase began; a listener left over from it would now make it X
  // 2.
  Punch();
  EXPECT_EQ(hud().MultiplyTextNUM->text, "X 1") << "no phase counts after the restart";
}

TEST_F(GameFlowTest, TheMultiplierWordFollowsTheCount) {
  struct Case {
    int num;
    const char* word;
    const char* number;
  };
  // The words change at 4 and at 8; the cases sit on both sides of each step, and a negative count
  // still reads GOOD.
  for (Case c : {Case{0, "GOOD", "X 0"}, Case{3, "GOOD", "X 3"}, Case{4, "AMAZING", "X 4"}, Case{7, "AMAZING", "X 7"},
                 Case{8, "PERFECT", "X 8"}, Case{12, "PERFECT", "X 12"}, Case{-2, "GOOD", "X -2"}}) {
    hud().UpdateMultiply(c.num);
    EXPECT_EQ(hud().MultiplyText->text, c.word) << c.num;
    EXPECT_EQ(hud().MultiplyTextNUM->text, c.number) << c.num;
  }
}

// Punches arrive inside a frame (a contact in the physics step), so the zoom's 0.25 s count from
// that frame: half size there, 1.5 exactly 15 frames later and not before.
TEST_F(GameFlowTest, EachPunchZoomsTheNumberFromHalfSize) {
  Transform& number = hud().MultiplyTextNUM->transform();
  auto* hooks = GameObject::Create("Hooks")->AddComponent<FrameHooks>();
  float atPunch = 0;
  // Runs the update inside the next frame and notes the scale at once, before that frame's later
  // work can change it. The count is captured by value because the callback runs after this call
  // has set it up.
  auto punchInFrame = [&](int count) {
    hooks->onUpdate = [&, count] {
      hud().UpdateMultiply(count);
      atPunch = number.localScale().x;
      hooks->onUpdate = nullptr;
    };
    Step();
  };
  punchInFrame(1);
  EXPECT_FLOAT_EQ(number.localScale().x, 0.5f);
  Step(14);
  EXPECT_LT(number.localScale().x, 1.5f);
  Step();  // 0.25 s
  EXPECT_FLOAT_EQ(number.localScale().x, 1.5f);
  punchInFrame(2);
  EXPECT_FLOAT_EQ(number.localScale().x, 0.5f);
  // These 5 frames and the punch's own frame make 6, or 0.1 s, so the zoom of 0.25 s is still
  // under way.
  Step(5);  // 0.1 s
  punchInFrame(3);
  EXPECT_FLOAT_EQ(atPunch, 0.5f) << "snaps back at the next punch, while the last zoom still runs";
  Step(15);  // 0.35 s after the second
  EXPECT_FLOAT_EQ(number.localScale().x, 1.5f);
}

// Counted from the touch frame: alpha 0 there, 1 from 0.5 s, still 1 at 2.0 s, 0 and gone at 2.5 s.
TEST_F(GameFlowTest, TheBannerFadesInHoldsAndFadesOutAfterTheFirstTouch) {
  Text& banner = *hud().protectTheVip;
  auto alpha = [&] { return banner.GetComponent<CanvasGroup>()->alpha; };
  // The pointer is sent by hand so that the touch frame is a known one, from which the frames
  // below are counted.
  driver().PointerDown({540, 960});
  Step();  // the touch frame
  driver().PointerUp({540, 960});
  EXPECT_TRUE(banner.gameObject().activeSelf());
  EXPECT_FALSE(hud().onStartTutorial->activeSelf());
  EXPECT_FLOAT_EQ(alpha(), 0);
  Step(29);
  EXPECT_LT(alpha(), 1);
  Step();  // 0.5 s
  EXPECT_FLOAT_EQ(alpha(), 1);
  Step(90);  // 2.0 s: the fade out starts here
  EXPECT_FLOAT_EQ(alpha(), 1);
  Step();
  EXPECT_LT(alpha(), 1);
  // 1 + 28 + 1 frames make the half second of the fade out; at 29 the banner must still be visible
  // and active.
  Step(28);
  EXPECT_GT(alpha(), 0);
  EXPECT_TRUE(banner.gameObject().activeSelf());
  Step();  // 2.5 s
  EXPECT_FLOAT_EQ(alpha(), 0);
  EXPECT_FALSE(banner.gameObject().activeSelf());
}

TEST_F(GameFlowTest, APanelShownWhileFadingOutRisesFromWhereItIs) {
  GameC::Instance->LevelEnd(false);
  LoseUI& lose = *hud().loseUI;
  CanvasGroup& group = *lose.GetComponent<CanvasGroup>();
  Step(13);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  // The qualified name calls the base class version and skips any override in LoseUI.
  lose.CanvasGroupUI::Hide();  // the fade alone, without the restart
  Step(5);
  float reached = group.alpha;
  EXPECT_GT(reached, 0.4f);
  EXPECT_LT(reached, 0.8f);
  lose.Show();
  // 6 and then 7 frames make the same 13 as the first fade, although this one starts about halfway
  // up.
  Step(6);
  EXPECT_GT(group.alpha, reached);
  EXPECT_LT(group.alpha, 1) << "a fade always takes the full time";
  Step(7);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  EXPECT_TRUE(lose.gameObject().activeSelf());
}

TEST_F(GameFlowTest, TheWinPanelLeavesOutCoinsCreditedAfterItOpened) {
  GameC::Instance->CoinsPerLVL = 0;
  GameC::Instance->LevelEnd(true);
  // Credited after the panel has opened, so the total on it must stay at 0 and not follow the
  // counter.
  GameC::Instance->CoinsPerLVL = 3;
  Step(5);
  EXPECT_EQ(hud().winUI->coinsPerLVL->text, "TOTAL: 0");
}

TEST_F(GameFlowTest, TheLevelLabelCountsFromOneAndTheRestartButtonRestarts) {
  auto* label = GameObject::Find("LevelLabel")->GetComponent<Text>();
  EXPECT_EQ(label->text, "Level 1");
  Touch();
  Step(90);  // past the camera move, which blocks restarting
  ASSERT_TRUE(hud().restartButton->interactable);
  hud().restartButton->Press();
  EXPECT_FALSE(hud().restartButton->interactable) << "blocked while the level loads";
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_TRUE(hud().restartButton->interactable);
  EXPECT_EQ(label->text, "Level 1");
  // The stored level counts from zero: 41 becomes 42 after the win, the label shows 43, and 42 % 3
  // = 0 selects the first level again.
  SLS::Data().Game.Level.SetValue(41);
  GameC::Instance->LevelEnd(true);
  Step(13);
  hud().winUI->button->Press();
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_EQ(label->text, "Level 43");
  EXPECT_EQ(LoadedLevelName(), "TestLevel1") << "42 % 3 levels";
}

TEST_F(GameFlowTest, TheCameraTurnsToTheFinishAndResetsTheDollyAtTheLevelEnd) {
  CameraController& rig = *CameraController::Instance;
  Touch();
  Step(90);
  // The camera follows the VIP and looks at the guard; RemoveUpdates then changes only where it
  // looks, to the finish, and it goes on following the VIP.
  rig.SetVIP(LevelController::Instance->VIP.Get());
  EXPECT_EQ(rig.VIPFollow->follow.Get(), LevelController::Instance->VIP.Get());
  EXPECT_EQ(rig.VIPFollow->lookAt.Get(), LevelController::Instance->Guard.Get());
  GameC::Instance->RemoveUpdates.Raise();
  EXPECT_EQ(rig.VIPFollow->lookAt.Get(), rig.finTarget.Get());
  EXPECT_EQ(rig.VIPFollow->follow.Get(), LevelController::Instance->VIP.Get());
  GameC::Instance->LevelEnd(true);
  EXPECT_FLOAT_EQ(rig.PathPosition(), 1);
  EXPECT_TRUE(rig.VIPFollow->gameObject().activeSelf()) << "the live camera does not change";
}

}  // namespace
