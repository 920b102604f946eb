/*
 * Drives the static Audio interface and reads the mix back with Pull, which returns the requested
 * number of samples without a sound card. Flat clips make the expected sum easy to work out, and
 * the mixed value is the tanh of that sum. Time moves only by the samples pulled, so a test
 * chooses exactly where an effect ends, a pause falls or the music wraps. The last test attaches a
 * real SDL device on the dummy driver.
 */
#include <cstdlib>
#include <deque>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SdlAudioOutput.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AudioTest : public EngineTest {
 protected:
  // A clip of `n` samples all at `level`.
  static std::shared_ptr<AudioClip> Flat(const char* name, size_t n, float level) {
    return std::make_shared<AudioClip>(name, Audio::kSampleRate, std::vector<float>(n, level));
  }
  // The checked at() throws when Pull returns too few samples, so a short buffer fails the test
  // instead of being read past its end.
  static float At(const std::vector<float>& samples, size_t i) { return samples.at(i); }
};

TEST_F(AudioTest, EffectsSumOverTheMusicAndEndWithTheirClip) {
  Audio::PlayMusic(Flat("music", 4, 0.1f));
  Audio::PlayOneShot(Flat("a", 3, 0.2f));
  Audio::PlayOneShot(Flat("b", 1, 0.3f), 0.5f);
  std::vector<float> out = Audio::Pull(6);
  // The second effect plays at half volume: 0.1 + 0.2 + 0.3 * 0.5 = 0.45 before tanh.
  EXPECT_NEAR(At(out, 0), std::tanh(0.1f + 0.2f + 0.15f), 1e-6f);
  EXPECT_NEAR(At(out, 1), std::tanh(0.3f), 1e-6f);
  EXPECT_NEAR(At(out, 2), std::tanh(0.3f), 1e-6f);
  EXPECT_NEAR(At(out, 3), std::tanh(0.1f), 1e-6f) << "the effects have ended";
  // The music has 4 samples, so index 5 is its second sample on the second pass.
  EXPECT_NEAR(At(out, 5), std::tanh(0.1f), 1e-6f) << "the music loops";
  EXPECT_EQ(Audio::mixer()->PlayingEffects(), 0);
  EXPECT_EQ(Audio::RecentlyPlayed(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Audio::PlayedCount(), 2u);
  EXPECT_EQ(Audio::PlayedCount("a"), 1u);
}

TEST_F(AudioTest, TheRecentListKeepsTheLatestEffectsOldestFirst) {
  const size_t extra = 5;
  // Five more clips than the list holds: names 0 to 4 drop out, and entry i is then named i + 5.
  for (size_t i = 0; i < Audio::kRecentKept + extra; ++i) Audio::PlayOneShot(Flat(std::to_string(i).c_str(), 1, 0.1f));
  const auto& recent = Audio::RecentlyPlayed();
  ASSERT_EQ(recent.size(), Audio::kRecentKept);
  for (size_t i = 0; i < recent.size(); ++i) ASSERT_EQ(recent[i], std::to_string(i + extra)) << i;
}

TEST_F(AudioTest, MutedEffectsAreNeitherPlayedNorNotedAndTheMusicComesBackAtOnce) {
  Audio::PlayMusic(Flat("music", 100, 0.1f));
  Audio::PlayOneShot(Flat("long", 1000, 0.2f));
  Audio::setMuted(true);
  Audio::PlayOneShot(Flat("quiet", 10, 0.5f));
  EXPECT_EQ(Audio::RecentlyPlayed(), std::vector<std::string>{"long"});
  EXPECT_EQ(Audio::PlayedCount(), 1u);
  EXPECT_EQ(Audio::PlayedCount("quiet"), 0u);
  // The long clip has 1000 samples, so it would still be sounding after these 200 if muting had
  // only silenced it.
  for (float s : Audio::Pull(200)) EXPECT_EQ(s, 0.0f);
  Audio::setMuted(false);
  EXPECT_EQ(Audio::mixer()->PlayingEffects(), 0) << "what played when muted is gone";
  EXPECT_NEAR(At(Audio::Pull(1), 0), std::tanh(0.1f), 1e-6f);
}

TEST_F(AudioTest, APauseHoldsEverythingWhereItIs) {
  // The samples all differ, so the next value heard shows the position: 0.1 goes before the pause,
  // and 0.2 must follow it even though 50 samples were pulled in between.
  std::vector<float> ramp{0.1f, 0.2f, 0.3f, 0.4f};
  Audio::PlayOneShot(std::make_shared<AudioClip>("ramp", Audio::kSampleRate, ramp));
  Audio::Pull(1);
  Audio::setPaused(true);
  for (float s : Audio::Pull(50)) EXPECT_EQ(s, 0.0f);
  Audio::setPaused(false);
  EXPECT_NEAR(At(Audio::Pull(1), 0), std::tanh(0.2f), 1e-6f);
}

// A long session counts every effect but keeps only the latest names in memory.
TEST_F(AudioTest, EveryEffectIsCountedButOnlyTheLatestNamesAreKept) {
  // With K names kept, 2K + 1 effects give K + 1 coins at the even indices and K punches. The last
  // index, 2K, is a coin; the oldest kept is K + 1, which is a punch only while K is even.
  const size_t total = Audio::kRecentKept * 2 + 1;
  for (size_t i = 0; i < total; ++i) Audio::PlayOneShot(Flat(i % 2 == 0 ? "coin" : "punch", 1, 0.01f));
  EXPECT_EQ(Audio::PlayedCount(), total);
  EXPECT_EQ(Audio::PlayedCount("coin"), Audio::kRecentKept + 1);
  EXPECT_EQ(Audio::PlayedCount("punch"), Audio::kRecentKept);
  ASSERT_EQ(Audio::RecentlyPlayed().size(), Audio::kRecentKept);
  EXPECT_EQ(Audio::RecentlyPlayed().back(), "coin");
  EXPECT_EQ(Audio::RecentlyPlayed().front(), "punch") << "the oldest kept follows those dropped";
}

TEST_F(AudioTest, ABurstOfEffectsKeepsOnlyTheNewest) {
  // Nothing is pulled, so no clip can end by itself and the count stays at the cap only because
  // voices are limited.
  for (int i = 0; i < Mixer::kMaxVoices + 5; ++i) Audio::PlayOneShot(Flat("hit", 10, 0.01f));
  EXPECT_EQ(Audio::mixer()->PlayingEffects(), Mixer::kMaxVoices);
}

TEST_F(AudioTest, TheSdlDeviceOpensOnTheDummyDriverAndPullsTheMixer) {
  // Set before the device is built, because SDL picks its driver from the environment when audio
  // starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = std::make_shared<SdlAudioOutput>(Audio::mixer());
  ASSERT_TRUE(device->available()) << device->description();
  EXPECT_EQ(device->description(), "dummy");
  Audio::SetOutput(device);
  Audio::setPaused(true);
  Audio::setPaused(false);
  Audio::SetOutput(nullptr);
}

}  // namespace
