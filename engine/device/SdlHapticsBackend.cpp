/*
 * Drives SDL's simple rumble on device 0, turning each kind of pulse into a strength and a length.
 */
#include "engine/device/SdlHapticsBackend.h"

#include <SDL.h>

namespace engine {

SdlHapticsBackend::SdlHapticsBackend() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  subsystem_ = true;
  if (SDL_NumHaptics() <= 0) return;
  haptic_ = SDL_HapticOpen(0);
  // A device that cannot rumble is closed and forgotten, so available() is false and Play returns
  // early.
  if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
    SDL_HapticClose(haptic_);
    haptic_ = nullptr;
  }
}

SdlHapticsBackend::~SdlHapticsBackend() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHapticsBackend::Play(HapticPulse pulse) {
  if (!haptic_) return;
  // Medium, for example, plays at 0.6 for 35 ms.
  float strength = pulse == HapticPulse::Light ? 0.3f : pulse == HapticPulse::Medium ? 0.6f : 1.0f;
  SDL_HapticRumblePlay(haptic_, strength, static_cast<Uint32>(PulseMilliseconds(pulse)));
}

}  // namespace engine
