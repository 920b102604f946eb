/*
 * Opens an SDL device whose callback fills each buffer from the mixer, and records the driver's
 * name or the reason for failure.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace engine {

SdlAudioOutput::SdlAudioOutput(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    description_ = std::string("no audio: ") + SDL_GetError();
    return;
  }
  // Set only after success, so the destructor quits only a subsystem this object started.
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = mixer_->sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Pull;
  // SDL gets a raw pointer; mixer_ keeps the mixer alive until the destructor has closed the
  // device.
  want.userdata = mixer_.get();
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    description_ = std::string("no audio device: ") + SDL_GetError();
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  description_ = driver ? driver : "audio";
  // SDL opens devices paused, so pulling begins here.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Pull(void* userdata, uint8_t* stream, int length) {
  // SDL counts bytes: 4096 of them are 1024 mono float frames.
  static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

}  // namespace engine
