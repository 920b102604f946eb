#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sums the playing effects and the music loop into the device's buffer. The
// device pulls from its own thread, so every member locks.
//
// Muted: new effects are not started, playing ones stop, and the music runs on
// unheard (it is heard again at once when unmuted). Paused: silence, and
// nothing advances until it is resumed.
class Mixer {
 public:
  static constexpr int kMaxVoices = 16;

  // The voices' room is taken once: a sound started mid-play takes none.
  explicit Mixer(int sampleRate = 44100) : sampleRate_(sampleRate) { voices_.reserve(kMaxVoices); }

  int sampleRate() const { return sampleRate_; }
  // False when muted: the effect is not started.
  bool Play(std::shared_ptr<const AudioClip> clip, float volume);
  void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume);
  void StopMusic();
  void SetMuted(bool muted);
  bool muted() const;
  void SetPaused(bool paused);
  bool paused() const;
  int PlayingEffects() const;
  bool MusicPlaying() const;

  // Fills `out` with the next `frames` mono samples.
  void Mix(float* out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    size_t position = 0;
  };
  mutable std::mutex mutex_;
  int sampleRate_;
  std::vector<Voice> voices_;
  Voice music_;
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace engine
