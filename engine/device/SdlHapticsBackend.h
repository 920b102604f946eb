#pragma once
#include "engine/device/HapticsBackend.h"

struct _SDL_Haptic;  // NOLINT(bugprone-reserved-identifier): SDL's own name, declared ahead

namespace engine {

// Rumble on the first haptic device SDL knows of (a phone's vibrator or a
// pad); does nothing where there is none. Made by the window layer after SDL is up.
class SdlHapticsBackend final : public HapticsBackend {
 public:
  SdlHapticsBackend();
  ~SdlHapticsBackend() override;
  SdlHapticsBackend(const SdlHapticsBackend&) = delete;
  SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

  bool available() const { return haptic_ != nullptr; }
  void Play(HapticPulse pulse) override;

 private:
  _SDL_Haptic* haptic_ = nullptr;
  bool subsystem_ = false;
};

}  // namespace engine
