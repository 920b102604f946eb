/*
 * Takes the social SDK singleton through initialization and checks its flags, its log output and
 * the events it leaves in the analytics journal. Init only queues its callback; the answer comes
 * in a later Step, so a test calls Init, steps, and then looks.
 */
#include "engine/services/SocialSdk.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/AnalyticsJournal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class SocialSdkTest : public EngineTest {
 protected:
  // Reads back the whole journal, one JSON object per line, in the order written.
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    for (const std::string& line : AnalyticsJournal::Current().Lines()) {
      auto j = nlohmann::json::parse(line);
      EXPECT_EQ(j["sdk"], "social");
      events.push_back(j["event"]);
    }
    return events;
  }
};

TEST_F(SocialSdkTest, InitAnswersLaterThenTheActivationIsRecorded) {
  SocialSdk& social = SocialSdk::Current();
  {
    LogCapture log;
    social.ActivateApp();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "activation before init is refused";
  }
  int answers = 0;
  social.Init([&] {
    ++answers;
    social.ActivateApp();
  });
  EXPECT_FALSE(social.IsInitialized());
  EXPECT_EQ(answers, 0) << "the callback never runs inside Init";
  Step();
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(answers, 1);
  // Further frames must not deliver the same answer again.
  Step(3);
  EXPECT_EQ(answers, 1);
  // The refused first activation leaves no entry, so activateApp appears once, after initialized.
  EXPECT_EQ(Events(), (std::vector<std::string>{"init", "initialized", "activateApp"}));
}

TEST_F(SocialSdkTest, AThrowingCallbackDoesNotKeepTheOthersFromRunning) {
  SocialSdk& social = SocialSdk::Current();
  bool secondRan = false;
  social.Init([] { throw std::runtime_error("boom"); });
  // Queued before any Step, so both callbacks are pending when the first one throws.
  social.Init([&] { secondRan = true; });
  LogCapture log;
  Step();
  EXPECT_TRUE(secondRan);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_TRUE(social.IsInitialized());
}

}  // namespace
