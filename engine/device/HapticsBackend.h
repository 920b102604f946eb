#pragma once
#include "engine/device/HapticPulse.h"

namespace engine {

// Something that can make the device vibrate (the window layer's SDL rumble).
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticPulse pulse) = 0;
};

}  // namespace engine
