#pragma once
#ifdef __EMSCRIPTEN__
#include "engine/device/HapticsBackend.h"

namespace engine {

// Pulses through the browser's vibration (navigator.vibrate), where the browser has it;
// elsewhere a pulse does nothing. Browsers ignore it until the player has touched the page.
class WebHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticPulse pulse) override;
};

}  // namespace engine
#endif
