#include <limits>
#include <nlohmann/json.hpp>

#include "analytics/AnalyticsHelper.h"
#include "engine/services/AnalyticsJournal.h"
#include "engine/services/LogWindow.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AnalyticsHelperTest : public EngineTest {
 protected:
  AnalyticsHelperTest() {
    AnalyticsHelper::Init();
    AnalyticsHelper::FailLevel();  // clears a start left over from another test: the flag lives for the run
  }
  // "status level" of every progression line, in order.
  std::vector<std::string> Progressions() {
    std::vector<std::string> out;
    for (const std::string& line : AnalyticsJournal::Current().Lines()) {
      auto j = nlohmann::json::parse(line);
      if (j.value("event", "") != "progression") continue;
      EXPECT_EQ(j["progression01"], "Game");
      out.push_back(j["status"].get<std::string>() + " " + j["progression02"].get<std::string>());
    }
    return out;
  }
};

TEST_F(AnalyticsHelperTest, AWonLevelIsReportedUnderItsCounterWhichThenAdvances) {
  size_t baseline_ = Progressions().size();
  AnalyticsHelper::StartLevel();
  AnalyticsHelper::CompleteLevel();
  AnalyticsHelper::CompleteLevel();  // a second end without a start is not reported
  AnalyticsHelper::StartLevel();
  auto p = Progressions();
  std::vector<std::string> tail(p.begin() + static_cast<long>(baseline_), p.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Start Level_1", "Complete Level_1", "Start Level_2"}));
  EXPECT_EQ(PlayerPrefs::GetInt("AH_GA_Level", 1), 2);
  RestartWorld();
  EXPECT_EQ(PlayerPrefs::GetInt("AH_GA_Level", 1), 2) << "flushed to disk";
}

TEST_F(AnalyticsHelperTest, ALossAndRestartKeepTheNameAndTheLogWindowMirrorsEverything) {
  size_t before = Progressions().size();
  AnalyticsHelper::StartLevel();
  AnalyticsHelper::FailLevel();
  AnalyticsHelper::StartLevel();
  AnalyticsHelper::StartLevel();  // a restart during play: a second start, no fail
  auto p = Progressions();
  std::vector<std::string> tail(p.begin() + static_cast<long>(before), p.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Start Level_1", "Fail Level_1", "Start Level_1", "Start Level_1"}));
  int green = 0;
  for (const auto& e : LogWindow::Current().Entries())
    if (e.category == "Analytics") {
      EXPECT_EQ(e.colour, LogWindow::kGreen);
      ++green;
    }
  EXPECT_GE(green, 5) << "Init and the four steps";
}

// A counter beyond any player (a hand-edited or damaged file) never wraps: the next
// completion keeps it at its bound and says so.
TEST_F(AnalyticsHelperTest, TheLevelCounterStaysInBounds) {
  PlayerPrefs::SetInt("AH_GA_Level", std::numeric_limits<int>::max());
  LogCapture log;
  AnalyticsHelper::StartLevel();
  AnalyticsHelper::CompleteLevel();
  EXPECT_EQ(PlayerPrefs::GetInt("AH_GA_Level"), 999'999'999);
  EXPECT_TRUE(log.Contains("analytics level counter 2147483647 is outside"));
  EXPECT_EQ(Progressions().back(), "Complete Level_999999999");
}

}  // namespace
