/*
 * Checks the on/off switch and the pulse counters of Haptics. A recording backend shows which
 * pulses get through, and the counts are compared with it; without a backend the counts still
 * work.
 */
#include <vector>

#include "engine/device/Haptics.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class RecordingBackend : public HapticsBackend {
 public:
  void Play(HapticPulse pulse) override { played.push_back(pulse); }
  std::vector<HapticPulse> played;
};

class HapticsTest : public EngineTest {};

TEST_F(HapticsTest, TheSwitchGatesEveryPulse) {
  auto backend = std::make_shared<RecordingBackend>();
  Haptics::SetBackend(backend);
  EXPECT_TRUE(Haptics::enabled());  // on until someone switches it off
  Haptics::PlayMedium();
  Haptics::setEnabled(false);
  Haptics::PlayMedium();
  Haptics::Play(HapticPulse::Heavy);
  // Of three requests only the first came while the switch was on; a blocked pulse is neither
  // counted nor played later.
  EXPECT_EQ(Haptics::PulseCount(), 1);
  Haptics::setEnabled(true);
  Haptics::PlayMedium();
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Medium), 2);
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Heavy), 0);
  EXPECT_EQ(backend->played, (std::vector<HapticPulse>{HapticPulse::Medium, HapticPulse::Medium}));
}

TEST_F(HapticsTest, PulsesAreCountedWithoutADeviceThatVibrates) {
  Haptics::PlayMedium();
  EXPECT_EQ(Haptics::PulseCount(), 1);
}

TEST_F(HapticsTest, ASwitchedOffStateIsNotCarriedIntoTheNextRun) {
  Haptics::setEnabled(false);
  Haptics::PlayMedium();
  // The restart must bring back both defaults: the switch on and the count at zero.
  RestartWorld();
  EXPECT_TRUE(Haptics::enabled());
  EXPECT_EQ(Haptics::PulseCount(), 0);
}

}  // namespace
