#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class Mixer;

// Sound for the current world: effects, one music loop, a mute switch (the
// game's sound setting) and a pause (the game losing focus). Every effect
// that starts is counted by name, with or without a device, so tests and the
// headless report can tell what would have been heard; a muted effect is
// neither played nor counted. Only the latest names are kept in order, so a
// long session does not hold one entry per sound it ever played.
class Audio {
 public:
  static constexpr int kSampleRate = 44100;

  static void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1);
  static void PlayMusic(std::shared_ptr<const AudioClip> clip, float volume = 1);
  static void StopMusic();
  static bool muted();
  static void setMuted(bool muted);
  static bool paused();
  static void setPaused(bool paused);

  static constexpr size_t kRecentKept = 256;
  // Effects started since the world began, in all and of one clip.
  static uint64_t PlayedCount();
  static uint64_t PlayedCount(std::string_view name);
  // The names of the latest effects started, oldest first; at most kRecentKept.
  static const std::vector<std::string>& RecentlyPlayed();
  // The mixer the output pulls from.
  static const std::shared_ptr<Mixer>& mixer();
  // Where the sound goes (null: nowhere; the mixer still runs when pulled).
  static void SetOutput(std::shared_ptr<AudioOutput> output);
  static AudioOutput* output();
  // The next `frames` samples, pulled as a device would (for tests).
  static std::vector<float> Pull(int frames);
};

}  // namespace engine
