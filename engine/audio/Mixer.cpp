/*
 * Adds the active effects and one looping music clip into a caller's buffer, under a mutex shared
 * by the controls and the mixing. Each voice keeps its own position, which Mix moves on by the
 * frames it used.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume) {
  std::lock_guard lock(mutex_);
  if (muted_ || !clip || clip->samples().empty()) return false;
  // A burst of punches must not pile up without end: the oldest gives way.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  // Removing the oldest first keeps the list within its reserved room, so this push does not
  // reallocate.
  voices_.push_back({std::move(clip), volume, 0});
  return true;
}

void Mixer::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume) {
  std::lock_guard lock(mutex_);
  // The new clip starts from its beginning, even if it was already playing.
  music_ = {std::move(clip), volume, 0};
}

void Mixer::StopMusic() {
  std::lock_guard lock(mutex_);
  music_ = {};
}

void Mixer::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
  if (muted) voices_.clear();
}

bool Mixer::muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

void Mixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool Mixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

int Mixer::PlayingEffects() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

bool Mixer::MusicPlaying() const {
  std::lock_guard lock(mutex_);
  return music_.clip != nullptr;
}

void Mixer::Mix(float* out, int frames) {
  // Filled before the pause check, so a paused mixer hands back silence rather than stale memory.
  std::fill(out, out + std::max(frames, 0), 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_ || frames <= 0) return;
  if (const AudioClip* clip = music_.clip.get(); clip && !clip->samples().empty()) {
    const std::vector<float>& s = clip->samples();
    for (int i = 0; i < frames; ++i) {
      if (!muted_) out[i] += s[music_.position] * music_.volume;
      // Moves on while muted too, and wraps from the last sample to the first.
      music_.position = (music_.position + 1) % s.size();
    }
  }
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples();
    // With 100 samples left and 512 frames asked for, only 100 are added. The subtraction cannot
    // wrap, as finished voices are removed below.
    size_t n = std::min(static_cast<size_t>(frames), s.size() - v.position);
    for (size_t i = 0; i < n; ++i) out[i] += s[v.position + i] * v.volume;
    v.position += n;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples().size(); });
  // Soft limit: loud overlaps bend instead of clipping hard.
  for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace engine
