#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono float samples in [-1, 1] at a sample rate.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  // Renders `seconds` of sound from `sample(t)`, t in seconds from the start.
  static std::shared_ptr<AudioClip> Render(std::string name, float seconds, int sampleRate,
                                           const std::function<float(float)>& sample);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  float Peak() const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

}  // namespace engine
