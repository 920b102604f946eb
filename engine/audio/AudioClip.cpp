/*
 * Holds a clip's samples, renders new ones from a function of time and finds their loudest level.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A rate of at least 1 keeps length() from dividing by zero; samples are stored as given, since
// only Render clamps them.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Render(std::string name, float seconds, int sampleRate,
                                             const std::function<float(float)>& sample) {
  // Fractions are cut off: 0.5 s at 44100 gives 22050 samples.
  size_t count = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i)
    samples[i] = std::clamp(sample(static_cast<float>(i) / static_cast<float>(sampleRate)), -1.0f, 1.0f);
  return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples));
}

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::abs(s));
  return peak;
}

}  // namespace engine
