#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

class Mixer;

// The default SDL audio device, pulling mono float samples from a mixer on
// SDL's audio thread. With SDL_AUDIODRIVER=dummy it pulls without a sound
// card; where no device opens it is unavailable and the game stays silent.
class SdlAudioOutput final : public AudioOutput {
 public:
  explicit SdlAudioOutput(std::shared_ptr<Mixer> mixer);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool available() const override { return device_ != 0; }
  void SetPaused(bool paused) override;
  // The SDL driver in use ("pulseaudio", "dummy", ...), or why none opened.
  const std::string& description() const { return description_; }

 private:
  static void Pull(void* userdata, uint8_t* stream, int length);
  std::shared_ptr<Mixer> mixer_;
  uint32_t device_ = 0;
  bool subsystem_ = false;
  std::string description_;
};

}  // namespace engine
