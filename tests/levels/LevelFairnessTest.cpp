#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "app/PlaySession.h"
#include "support/EngineTest.h"

namespace {

// Under the sanitizers (about ten times slower) the suite checks memory, not balance: one rate
// keeps it inside CI's time; the release suite plays all three.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const float kRates[] = {1.0f / 30};
#else
const float kRates[] = {1.0f / 30, 1.0f / 60, 1.0f / 120};
#endif

// The game's levels, by 0-based number, as the build list names them.
std::vector<int> ShippedLevels() {
  std::ifstream in(SourceDir() / "content" / "build.json");
  nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
  std::vector<int> levels;
  if (build.is_discarded()) return levels;
  for (int i = 0; i + 1 < static_cast<int>(build["scenes"].size()); ++i) levels.push_back(i);
  return levels;
}

// The lengths of rope across the road that a level's file asks for (levels are played in file order).
int RopeSpansInLevelFile(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "Level%02d.json", level + 1);
  std::ifstream in(SourceDir() / "tools" / "levels" / name);
  nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  int spans = 0;
  if (!file.is_discarded() && file.contains("ropes"))
    for (const nlohmann::json& rope : file["ropes"]) spans += rope.value("spans", 3);
  return spans;
}

struct LevelRun {
  LevelOutcome outcome;
  int errors = 0;
  bool ended = false;
};

// One level from its start to its end, by the reference bot or by a player who
// only touches the screen to start it; saves in memory.
LevelRun PlayLevel(int level, float dt, bool bot) {
  PlaySettings s;
  s.content = SourceDir() / "content";
  s.dt = dt;
  s.startLevel = level;
  s.autoplay = bot;
  s.tapAt = bot ? -1 : 60;
  s.levelsToPlay = 1;
  PlayResult r = PlayInNewWorld(s, 0x5EED, {});
  LevelRun run;
  run.errors = r.errors;
  run.ended = !r.levels.empty();
  if (run.ended) run.outcome = r.levels.front();
  return run;
}

class LevelFairnessTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelFairnessTest, TheBotWinsAndNoInputLosesAtEveryFrameRate) {
  int level = GetParam();
  for (float dt : kRates) {
    SCOPED_TRACE("dt " + std::to_string(dt));
    LevelRun bot = PlayLevel(level, dt, true);
    ASSERT_TRUE(bot.ended) << "the bot's level never ended";
    EXPECT_EQ(bot.outcome.level, level);
    EXPECT_EQ(bot.outcome.ropes, RopeSpansInLevelFile(level)) << "every rope of the level file stands in the street";
    EXPECT_TRUE(bot.outcome.won) << "the bot lost";
    EXPECT_GT(bot.outcome.hp, 0);
    EXPECT_EQ(bot.errors, 0);

    LevelRun idle = PlayLevel(level, dt, false);
    ASSERT_TRUE(idle.ended) << "left alone, the level never ended";
    EXPECT_FALSE(idle.outcome.won) << "the level is won with no input";
    EXPECT_EQ(idle.errors, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelFairnessTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param + 1);
                         });

// Later levels leave the bot less health: the least-squares slope of its health
// at 60 frames a second against the level number is negative, and the last
// third of the levels averages less than the first third. (One rate keeps the
// test short under the sanitizers; the others are in the table.)
TEST(LevelCurveTest, TheBotsMarginFallsAsTheLevelsGoOn) {
  std::vector<int> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 24u);
  std::vector<double> margin;
  margin.reserve(levels.size());
  for (int level : levels) {
    margin.push_back(PlayLevel(level, 1.0f / 60, true).outcome.hp);
  }
  double n = static_cast<double>(margin.size());
  double meanX = (n - 1) / 2, meanY = std::accumulate(margin.begin(), margin.end(), 0.0) / n;
  double cov = 0, var = 0;
  for (size_t i = 0; i < margin.size(); ++i) {
    cov += (static_cast<double>(i) - meanX) * (margin[i] - meanY);
    var += (static_cast<double>(i) - meanX) * (static_cast<double>(i) - meanX);
  }
  EXPECT_LT(cov / var, 0) << "the bot's health does not fall with the level number";
  size_t third = margin.size() / 3;
  double first = std::accumulate(margin.begin(), margin.begin() + third, 0.0) / third;
  double last = std::accumulate(margin.end() - third, margin.end(), 0.0) / third;
  EXPECT_LT(last, first);
}

}  // namespace
