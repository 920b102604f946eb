/*
 * Plays the game's level cycle from launch through load, first touch, win or loss and the next
 * level, using the test levels. The tests step frame by frame and check the order of the recorded
 * events, the menu, the saved level number and the analytics lines. Two frames after a launch the
 * first load begins, so every test steps twice and then waits for the load before it acts. Time is
 * counted at 60 frames a second, which makes a 0.2 s fade 12 frames long.
 */
#include <fstream>

#include "GameScenario.h"

using namespace engine;

namespace {

TEST_F(GameScenario, FirstLaunchShowsLevelZeroAndLoadsItAdditively) {
  ASSERT_TRUE(GameC::Instance);
  // Frame 1: GameC's first frame. Frame 2: OnInitComplite, then the first level start.
  Step();
  EXPECT_TRUE(events.empty());
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"start 0", "loading"}));
  EXPECT_EQ(MenuUI::Instance->blackImage->color.a, 1) << "covered while loading";
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(LoadedLevelName(), "TestLevel1");
  EXPECT_TRUE(LevelController::Instance);
  EXPECT_TRUE(LevelController::Instance->HasStarted()) << "the level ran its first frame before it was reported";
  // One frame more than the 12 the fade takes.
  Step(13);
  EXPECT_FLOAT_EQ(MenuUI::Instance->blackImage->color.a, 0) << "the cover fades in 0.2 s";
  EXPECT_TRUE(MenuUI::Instance->onStartTutorial->activeSelf());
  // Analytics count levels from 1, while the game's own events and the save count from 0.
  EXPECT_EQ(Progressions(), (std::vector<std::string>{"Start Level_1"}));
}

// A restart pressed while the cover is still fading away: the new load is covered from its
// first frame to its end, and only then uncovered in 0.2 s.
TEST_F(GameScenario, ARestartDuringTheCoverFadeKeepsTheReloadCovered) {
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  // The menu stays in place while the level reloads, so this reference follows the cover through
  // the whole test.
  float& coverAlpha = MenuUI::Instance->blackImage->color.a;
  Step(3);
  ASSERT_GT(coverAlpha, 0);
  ASSERT_LT(coverAlpha, 1) << "the cover is fading";
  GameC::Instance->RestartLevel();
  // Checked without a step in between: the cover must be back before another frame can be shown.
  EXPECT_EQ(coverAlpha, 1);
  // Still true from the first load. The loop is written out instead of calling StepUntilLoaded so
  // that the cover can be checked in every frame.
  loaded_ = false;
  int frames = 0;
  for (; !loaded_ && frames < 120; ++frames) {
    Step();
    // The frame that reports the load is left out, since the cover may start to fade from there.
    if (!loaded_) ASSERT_EQ(coverAlpha, 1) << "uncovered " << frames + 1 << " frames into the reload";
  }
  ASSERT_TRUE(loaded_);
  // 11 of the fade's 12 frames: the cover must still show a little, and be gone one frame later.
  Step(11);
  EXPECT_GT(coverAlpha, 0);
  Step();
  EXPECT_FLOAT_EQ(coverAlpha, 0) << "0.2 s after the reload reported itself";
}

TEST_F(GameScenario, TheFirstTouchStartsTheGameOnceAndPlaysThePathMove) {
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  Step(15);
  CameraController& rig = *CameraController::Instance;
  EXPECT_FLOAT_EQ(rig.PathPosition(), 1);
  driver().PointerDown({540, 960});
  // Both presses arrive before the step, so a start counted per pointer would show up as two game
  // starts.
  driver().PointerDown({300, 500}, 1);  // a second finger in the same frame
  Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "game start"), 1);
  EXPECT_FLOAT_EQ(rig.PathPosition(), 0.9f) << "the first step runs inside the touch frame";
  EXPECT_FALSE(MenuUI::Instance->onStartTutorial->activeSelf());
  EXPECT_FALSE(MenuUI::Instance->restartButton->interactable) << "restart blocked during the move";
  driver().PointerUp({540, 960});
  driver().PointerUp({300, 500}, 1);
  int frames = 0;
  // VIPFollow becoming active marks the camera's cut to play. The limit of 200 frames ends the
  // loop if the cut never comes, and the check below then fails.
  while (!rig.VIPFollow->gameObject().activeSelf() && frames < 200) {
    Step();
    ++frames;
  }
  // Nine waits of 0.15 s: the cut comes about 1.35 s after the touch.
  EXPECT_NEAR(frames, 81, 2);
  EXPECT_LT(rig.PathPosition(), 0.1001f);
  EXPECT_TRUE(MenuUI::Instance->restartButton->interactable);
  EXPECT_FALSE(rig.StartCamera->gameObject().activeSelf());
  driver().Tap({540, 960});
  Step(3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "game start"), 1) << "later touches reach nobody";
}

TEST_F(GameScenario, AForcedWinShowsTheTotalAndNextLevelSavesTheNumber) {
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  Touch();
  // Sets the coins directly, so the total on the panel does not depend on how the level was
  // played.
  GameC::Instance->CoinsPerLVL = 7;
  GameC::Instance->LevelEnd(true);
  WinUI& win = *MenuUI::Instance->winUI;
  EXPECT_TRUE(win.gameObject().activeSelf());
  EXPECT_EQ(win.coinsPerLVL->text, "TOTAL: 7");
  EXPECT_FALSE(MenuUI::Instance->loseUI->gameObject().activeSelf());
  Step(13);
  EXPECT_FLOAT_EQ(win.GetComponent<CanvasGroup>()->alpha, 1);
  Step(60);  // the level end saved the passed tutorial: its save window closes first
  win.button->Press();
  // The press raises the number from 0 to 1 and writes the save within the call, before any frame
  // runs. A crash during the next load would therefore not lose the progress.
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
  EXPECT_EQ(PlayerPrefs::GetString("Data").find(R"("Level":{"Value":1})") != std::string::npos, true)
      << "the new number was saved before the next level started";
  // Blocks a second press, which could otherwise skip a level while the panel fades.
  EXPECT_FALSE(win.button->interactable);
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_EQ(LoadedLevelName(), "TestLevel2");
  Step(13);
  EXPECT_FALSE(win.gameObject().activeSelf()) << "faded out in 0.2 s and deactivated";
  EXPECT_EQ(GameC::Instance->CoinsPerLVL, 0);
  EXPECT_EQ(Progressions(), (std::vector<std::string>{"Start Level_1", "Complete Level_1", "Start Level_2"}));
  // Counts from 1, so saved level 1 is stored here as 2.
  EXPECT_EQ(PlayerPrefs::GetInt("AH_GA_Level", 1), 2);
}

TEST_F(GameScenario, AForcedLossShowsTheLosePanelAndRestartKeepsTheLevel) {
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  Touch();
  GameC::Instance->LevelEnd(false);
  LoseUI& lose = *MenuUI::Instance->loseUI;
  EXPECT_TRUE(lose.gameObject().activeSelf());
  EXPECT_FALSE(MenuUI::Instance->winUI->gameObject().activeSelf());
  Step(13);
  lose.button->Press();
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_EQ(LoadedLevelName(), "TestLevel1");
  // A loss leaves the saved number alone, and the journal shows the same level failing and
  // starting again.
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 0);
  EXPECT_EQ(Progressions(), (std::vector<std::string>{"Start Level_1", "Fail Level_1", "Start Level_1"}));
}

TEST_F(GameScenario, TheLevelCycleWrapsAndARestartOfTheAppContinuesFromTheSave) {
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  std::vector<std::string> seen{LoadedLevelName()};
  // Three wins take the saved number from 0 to 3. With three levels, 3 wraps to index 0, so the
  // fourth name is the first level again while the number itself keeps growing.
  for (int i = 0; i < 3; ++i) {
    Touch();
    GameC::Instance->LevelEnd(true);
    Step(13);
    MenuUI::Instance->winUI->button->Press();
    ASSERT_TRUE(StepUntilLoaded());
    seen.push_back(LoadedLevelName());
    Step(70);  // past the save throttle
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TestLevel1", "TestLevel2", "TestLevel3", "TestLevel1"}));
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 3);

  // Builds a new world and starts the game in it, so the number can come only from what was saved.
  // The two steps and the wait are needed again, as after a first launch.
  RestartApp();
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 3);
  EXPECT_EQ(LoadedLevelName(), "TestLevel1") << "saved level 3 of 3 wraps to the first";
  EXPECT_EQ(PlayerPrefs::GetInt("AH_GA_Level", 1), 4);
}

}  // namespace
