#include <algorithm>
#include <string>
#include <tuple>

#include "engine/audio/Audio.h"
#include "scenario/ShippedLevelPlay.h"

using namespace engine;

namespace {

// The first shipped levels, each played headless to its end at 30 to 144 frames per second: left to
// itself the VIP is mobbed; a guard steered at the nearest running fan brings the VIP through; a
// guard parked in front of the VIP cannot stop the fans that come from its sides. The same
// outcome at every frame rate, and not one error line in the log.
class RealLevelTest : public ShippedLevelPlay, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  int Level() const { return std::get<0>(GetParam()); }
  int Fps() const { return std::get<1>(GetParam()); }
  void TearDown() override {
    for (const LogCapture::Line& line : log_.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.message;
  }
  static int Heard(const std::string& sound) { return static_cast<int>(Audio::PlayedCount(sound)); }
  LogCapture log_;
};

TEST_P(RealLevelTest, LeftToItselfTheVipIsMobbedBeforeTheFinish) {
  Outcome* outcome = StartLevel(Level(), Fps());
  EXPECT_EQ(PlayOut(outcome, 60, [] {}), 0);
  EXPECT_EQ(Heard("vip hit"), GameC::Instance->AllGameData->VIPMaxHp) << "one sound per health point lost";
  EXPECT_EQ(Heard("loss"), 1);
}

TEST_P(RealLevelTest, AGuardSteeredAtTheFansBringsTheVipThrough) {
  Outcome* outcome = StartLevel(Level(), Fps());
  EXPECT_EQ(PlayOut(outcome, 60, [&] { SteerTowards(Threat()); }), 1);
  EXPECT_GT(GameC::Instance->CoinsPerLVL, 0) << "punched fans threw coins";
  EXPECT_GT(Heard("punch"), 0);
  EXPECT_EQ(Heard("coin"), GameC::Instance->CoinsPerLVL) << "a chime per coin credited";
  EXPECT_EQ(Heard("win"), 1);
}

TEST_P(RealLevelTest, AGuardParkedInFrontOfTheVipDoesNotWin) {
  Outcome* outcome = StartLevel(Level(), Fps());
  EXPECT_EQ(PlayOut(outcome, 60, [&] { SteerTowards(ParkSpot()); }), 0);
}

std::vector<std::tuple<int, int>> EveryLevelAtEveryRate() {
  std::vector<std::tuple<int, int>> cases;
  // The first two levels at five rates, three ways; the `levels` label plays every level with the
  // reference bot and idle at three rates.
  for (int level = 0; level < std::min(2, ShippedLevelPlay::ShippedLevelCount()); ++level)
    for (int fps : {30, 45, 60, 120, 144}) cases.emplace_back(level, fps);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RealLevelTest, ::testing::ValuesIn(EveryLevelAtEveryRate()),
                         [](const auto& info) {
                           return "Level" + std::to_string(std::get<0>(info.param) + 1) + "At" +
                                  std::to_string(std::get<1>(info.param)) + "fps";
                         });

}  // namespace
