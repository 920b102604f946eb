#pragma once
#include <memory>

#include "engine/device/HapticPulse.h"
#include "engine/device/HapticsBackend.h"

namespace engine {

// Haptic pulses for the current world, behind one global on/off switch (on
// at start). Every pulse played is counted, with or without a device that
// vibrates, so tests can see them; a switched-off pulse is neither played
// nor counted.
class Haptics {
 public:
  static bool enabled();
  static void setEnabled(bool enabled);

  static void PlayMedium() { Play(HapticPulse::Medium); }
  static void Play(HapticPulse pulse);

  // Pulses played since the world began.
  static int PulseCount();
  static int PulseCount(HapticPulse pulse);

  // What vibrates (null: nothing; pulses are still counted).
  static void SetBackend(std::shared_ptr<HapticsBackend> backend);
};

}  // namespace engine
