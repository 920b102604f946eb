#include "scenario/GameScenario.h"
#include "ui/SavingNotice.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SavingNoticeTest : public GameScenario {
 protected:
  GameObject& Label() {
    for (GameObject* root : SceneManager::GetSceneAt(0)->GetRootGameObjects())
      for (SavingNotice* notice : root->GetComponentsInChildren<SavingNotice>(true)) return *notice->label;
    throw std::runtime_error("the main scene has no SavingNotice");
  }
  void Coin() {
    SLS::Data().Game.Coins.SetValue(SLS::Data().Game.Coins.Value() + 1);
    SLS::Save();
    world().prefs().Flush();
    Step();
  }
};

// The data folder goes away in play (a full or read-only disk behaves the same): the log
// says why once, the HUD tells the player, and both clear when writes land again.
TEST_F(SavingNoticeTest, TheHudSaysWhenProgressIsNotBeingSaved) {
  Step(2);
  ASSERT_TRUE(StepUntilLoaded());
  Step();
  EXPECT_FALSE(Label().activeInHierarchy()) << "hidden while saving";
  fs::path moved = dataDir().string() + ".away";
  fs::rename(dataDir(), moved);
  std::ofstream(dataDir()) << "a file where the folder was";
  LogCapture log;
  for (int i = 0; i < 5; ++i) {
    Coin();
    Step(61);  // past the window: each coin is its own durable write
  }
  EXPECT_TRUE(Label().activeInHierarchy());
  int reasons = 0;
  for (const auto& line : log.Lines()) reasons += line.message.find("could not write preferences") != std::string::npos;
  EXPECT_EQ(reasons, 1) << "the reason is logged once, not per save";
  EXPECT_TRUE(log.Contains("Not a directory"));
  fs::remove(dataDir());
  fs::rename(moved, dataDir());
  Coin();
  Step(61);  // the disk write follows the throttle window
  world().prefs().Flush();
  Step();
  EXPECT_FALSE(Label().activeInHierarchy()) << "saving again";
  RestartApp();
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 6) << "the coins of the failing spell were written with the next save";
}

}  // namespace
