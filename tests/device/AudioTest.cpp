#include <cstdlib>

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
  static float At(const std::vector<float>& samples, size_t i) { return samples.at(i); }
};

TEST_F(AudioTest, EffectsSumOverTheMusicAndEndWithTheirClip) {
  Audio::PlayMusic(Flat("music", 4, 0.1f));
  Audio::PlayOneShot(Flat("a", 3, 0.2f));
  Audio::PlayOneShot(Flat("b", 1, 0.3f), 0.5f);
  std::vector<float> out = Audio::Pull(6);
  EXPECT_NEAR(At(out, 0), std::tanh(0.1f + 0.2f + 0.15f), 1e-6f);
  EXPECT_NEAR(At(out, 1), std::tanh(0.3f), 1e-6f);
  EXPECT_NEAR(At(out, 2), std::tanh(0.3f), 1e-6f);
  EXPECT_NEAR(At(out, 3), std::tanh(0.1f), 1e-6f) << "the effects have ended";
  EXPECT_NEAR(At(out, 5), std::tanh(0.1f), 1e-6f) << "the music loops";
  EXPECT_EQ(Audio::mixer()->PlayingEffects(), 0);
  EXPECT_EQ(Audio::Played(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(AudioTest, MutedEffectsAreNeitherPlayedNorNotedAndTheMusicComesBackAtOnce) {
  Audio::PlayMusic(Flat("music", 100, 0.1f));
  Audio::PlayOneShot(Flat("long", 1000, 0.2f));
  Audio::setMuted(true);
  Audio::PlayOneShot(Flat("quiet", 10, 0.5f));
  EXPECT_EQ(Audio::Played(), std::vector<std::string>{"long"});
  for (float s : Audio::Pull(200)) EXPECT_EQ(s, 0.0f);
  Audio::setMuted(false);
  EXPECT_EQ(Audio::mixer()->PlayingEffects(), 0) << "what played when muted is gone";
  EXPECT_NEAR(At(Audio::Pull(1), 0), std::tanh(0.1f), 1e-6f);
}

TEST_F(AudioTest, APauseHoldsEverythingWhereItIs) {
  std::vector<float> ramp{0.1f, 0.2f, 0.3f, 0.4f};
  Audio::PlayOneShot(std::make_shared<AudioClip>("ramp", Audio::kSampleRate, ramp));
  Audio::Pull(1);
  Audio::setPaused(true);
  for (float s : Audio::Pull(50)) EXPECT_EQ(s, 0.0f);
  Audio::setPaused(false);
  EXPECT_NEAR(At(Audio::Pull(1), 0), std::tanh(0.2f), 1e-6f);
}

TEST_F(AudioTest, ABurstOfEffectsKeepsOnlyTheNewest) {
  for (int i = 0; i < Mixer::kMaxVoices + 5; ++i) Audio::PlayOneShot(Flat("hit", 10, 0.01f));
  EXPECT_EQ(Audio::mixer()->PlayingEffects(), Mixer::kMaxVoices);
}

TEST_F(AudioTest, TheSdlDeviceOpensOnTheDummyDriverAndPullsTheMixer) {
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
