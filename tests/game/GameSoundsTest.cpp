/*
 * Plays the main scene and checks its sounds in two ways: by the play count and clip names that
 * Audio keeps, and by the loudness of samples pulled from the mixer. The fixture loads the scene
 * and the first level, so music is already running when a test begins. The tests then raise game
 * events or press the sound setting and compare both views before and after. One test restarts the
 * app to show that the setting outlives the run.
 */
#include <algorithm>
#include <cmath>

#include "actors/ActorEvents.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "game/GameSounds.h"
#include "scenario/GameScenario.h"
#include "ui/SettingsUI.h"

using namespace engine;

namespace {

// The peak of the absolute samples, not an average: a result of exactly 0 means that no pulled
// sample differed from zero.
float Loudness(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// The game's sounds in the real main scene, heard through the mixer as the device would.
class GameSoundsTest : public GameScenario {
 protected:
  GameSoundsTest() {
    Step(2);
    EXPECT_TRUE(StepUntilLoaded());
    Step(5);
  }
  SettingsUI& settings() {
    // Throws when no root holds the panel, because a reference cannot stand for "not found".
    for (GameObject* root : SceneManager::GetSceneAt(0)->GetRootGameObjects())
      if (auto found = root->GetComponentsInChildren<SettingsUI>(true); !found.empty()) return *found.front();
    throw std::runtime_error("no settings panel");
  }
  // Goes through the saved coin count rather than the audio code, so the sound must come from the
  // game noticing the rise.
  void CreditCoin() { SLS::Data().Game.Coins.SetValue(SLS::Data().Game.Coins.Value() + 1); }
};

TEST_F(GameSoundsTest, EveryClipIsMadeAudibleAndTheMusicLoopsWithoutAClick) {
  GameSounds::Clips c = GameSounds::MakeClips(Audio::kSampleRate);
  for (const auto& clip : {c.punch, c.burst, c.coin, c.vipHit, c.win, c.loss, c.music}) {
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Peak(), 0.2f) << clip->name();
    EXPECT_LE(clip->Peak(), 1.0f) << clip->name();
    // The music may last just over 8 s, while an effect has to end within 1.5 s.
    EXPECT_LT(clip->length(), clip == c.music ? 8.01f : 1.5f) << clip->name();
  }
  const auto& m = c.music->samples();
  // Looping jumps from the last sample to the first, and a large step there would be heard as a
  // click.
  EXPECT_NEAR(m.front(), m.back(), 0.05f) << "the loop's two ends meet";
  EXPECT_TRUE(Audio::mixer()->MusicPlaying()) << "the scene's music starts with the game";
}

TEST_F(GameSoundsTest, GameEventsPlayTheirEffects) {
  struct Case {
    std::function<void()> happen;
    std::string sound;
  };
  Case cases[] = {
      {[&] { CreditCoin(); }, "coin"},
      {[] { GameC::Instance->LevelEnd(true); }, "win"},
      {[] { GameC::Instance->LevelEnd(false); }, "loss"},
      {[] { ActorEvents::OnVipHit.Raise(Vector3(0), 2); }, "vip hit"},
      {[] { ActorEvents::OnGuardPunch.Raise(Vector3(0)); }, "punch"},
      {[] { ActorEvents::OnPropBurst.Raise(Vector3(0)); }, "burst"},
  };
  for (const Case& c : cases) {
    uint64_t before = Audio::PlayedCount();
    c.happen();
    // Asking for exactly one more play catches a missing effect as well as a doubled one. The
    // assertion also stops the test before back() could be called on an empty list.
    ASSERT_EQ(Audio::PlayedCount(), before + 1) << c.sound;
    EXPECT_EQ(Audio::RecentlyPlayed().back(), c.sound);
  }
  uint64_t before = Audio::PlayedCount();
  SLS::Data().Game.Coins.SetValue(0);
  EXPECT_EQ(Audio::PlayedCount(), before) << "a count set lower credits nothing";
}

TEST_F(GameSoundsTest, TheSoundSettingSilencesEverythingAtOnceAndBringsItBack) {
  EXPECT_GT(Loudness(Audio::Pull(Audio::kSampleRate / 2)), 0.01f) << "the music is heard";
  settings().OnSoundClick();
  ASSERT_FALSE(SLS::Data().Settings.SoundEnabled.Value());
  EXPECT_TRUE(Audio::muted());
  EXPECT_EQ(Loudness(Audio::Pull(Audio::kSampleRate / 2)), 0.0f) << "silent from the press on";
  CreditCoin();
  GameC::Instance->LevelEnd(true);
  EXPECT_EQ(Audio::PlayedCount("coin") + Audio::PlayedCount("win"), 0u) << "nothing plays while sound is off";
  EXPECT_EQ(Loudness(Audio::Pull(Audio::kSampleRate / 2)), 0.0f);

  settings().OnSoundClick();
  EXPECT_GT(Loudness(Audio::Pull(Audio::kSampleRate / 2)), 0.01f) << "the music is back at once";
  CreditCoin();
  // Exactly one: the coin credited while sound was off was dropped, not kept to be played later.
  EXPECT_EQ(Audio::PlayedCount("coin"), 1u);
}

TEST_F(GameSoundsTest, ARestartWithSoundOffStartsSilent) {
  settings().OnSoundClick();
  // 90 frames are 1.5 s, which lets the changed setting reach the save that the restarted game
  // reads.
  Step(90);  // past the save throttle
  RestartApp();
  Step(3);
  EXPECT_TRUE(Audio::muted());
  EXPECT_EQ(Loudness(Audio::Pull(Audio::kSampleRate / 4)), 0.0f);
  CreditCoin();
  EXPECT_EQ(Audio::PlayedCount(), 0u);
}

}  // namespace
