#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "scenario/GameScenario.h"

using namespace engine;

namespace {

// The real main scene losing its window in the middle of a level.
class GamePauseTest : public GameScenario {
 protected:
  GamePauseTest() {
    Step(2);
    EXPECT_TRUE(StepUntilLoaded());
    Step(5);
    Touch();  // the level starts: banner, camera move, the VIP walks
  }
  GameObject& banner() { return MenuUI::Instance->protectTheVip->gameObject(); }
  float bannerAlpha() { return banner().GetComponent<CanvasGroup>()->alpha; }
  float Loudness(int frames) {
    float peak = 0;
    for (float s : Audio::Pull(frames)) peak = std::max(peak, std::abs(s));
    return peak;
  }
};

TEST_F(GamePauseTest, LosingTheWindowStopsTimeAndSoundUntilItComesBack) {
  Step(30);  // 0.5 s after the touch: the banner is fully shown
  ASSERT_GT(Loudness(2000), 0.0f);

  driver().SetFocus(false);
  Step();
  EXPECT_FALSE(Application::isFocused());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Audio::paused());
  float before = Time::time();  // the frame the focus went still ran its time
  Step(300);                    // five seconds away: the banner would have gone, the VIP walked on
  EXPECT_EQ(Time::time(), before);
  EXPECT_TRUE(banner().activeSelf());
  EXPECT_FLOAT_EQ(bannerAlpha(), 1.0f);
  EXPECT_EQ(Loudness(2000), 0.0f);

  driver().SetFocus(true);
  Step();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Audio::paused());
  EXPECT_GT(Loudness(2000), 0.0f);
  EXPECT_EQ(Time::time(), before) << "the frame the focus came back started still";
  // The banner's wait and fade-out run on as if the pause had not been: the
  // fade starts 2.0 s of game time (120 frames) after the touch, and ends at 2.5 s.
  Step(88);
  EXPECT_FLOAT_EQ(bannerAlpha(), 1.0f);
  Step();
  EXPECT_LT(bannerAlpha(), 1.0f);
  Step(30);
  EXPECT_FALSE(banner().activeSelf());
}

TEST_F(GamePauseTest, AFocusLostTwiceResumesToTheTimeScaleThatWasSet) {
  Time::setTimeScale(0.5f);
  driver().SetFocus(false);
  driver().SetFocus(false);
  Step();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  driver().SetFocus(true);
  Step();
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FALSE(Audio::paused());
}

}  // namespace
