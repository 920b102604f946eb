#ifdef __EMSCRIPTEN__
#include "engine/device/WebHapticsBackend.h"

#include <emscripten.h>

namespace engine {

void WebHapticsBackend::Play(HapticPulse pulse) {
  // A browser's vibrator has no strength, only a length.
  EM_ASM(
      {
        if (navigator.vibrate && navigator.userActivation && navigator.userActivation.hasBeenActive)
          navigator.vibrate($0);
      },
      PulseMilliseconds(pulse));
}

}  // namespace engine
#endif
