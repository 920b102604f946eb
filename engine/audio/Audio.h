#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class Mixer;

// Sound for the current world: effects, one music loop, a mute switch (the
// game's sound setting) and a pause (the game losing focus). Every effect
// that starts is noted by name, with or without a device, so tests and the
// headless report can tell what would have been heard; a muted effect is
// neither played nor noted.
class Audio {
 public:
  static constexpr int kSampleRate = 44100;

  static void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1);
  static void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume = 1);
  static void StopMusic();
  static bool muted();
  static void setMuted(bool muted);
  static bool paused();
  static void setPaused(bool paused);

  // Effects started since the world began, in order.
  static const std::vector<std::string>& Played();
  // The mixer the output pulls from.
  static const std::shared_ptr<Mixer>& mixer();
  // Where the sound goes (null: nowhere; the mixer still runs when pulled).
  static void SetOutput(std::shared_ptr<AudioOutput> output);
  static AudioOutput* output();
  // The next `frames` samples, pulled as a device would (for tests).
  static std::vector<float> Pull(int frames);
};

}  // namespace engine
