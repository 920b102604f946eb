#pragma once

namespace engine {

// Where the mixed sound goes (the SDL audio device, or nothing).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool available() const = 0;
  // A paused device stops pulling (and so stops using the CPU).
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
