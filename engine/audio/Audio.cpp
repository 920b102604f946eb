#include "engine/audio/Audio.h"
#include <algorithm>

#include "engine/audio/Mixer.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct AudioState : WorldService {
  explicit AudioState(World&) : mixer(std::make_shared<Mixer>(Audio::kSampleRate)) {}
  ~AudioState() override {
    output.reset();  // the device stops pulling before the mixer goes
  }
  std::shared_ptr<Mixer> mixer;
  std::shared_ptr<AudioOutput> output;
  std::vector<std::string> played;
};

AudioState& State() { return World::Current().Service<AudioState>(); }

}  // namespace

void Audio::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
  AudioState& s = State();
  std::string name = clip ? clip->name() : std::string();
  if (s.mixer->Play(std::move(clip), volume)) s.played.push_back(std::move(name));
}

void Audio::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume) {
  State().mixer->PlayMusic(std::move(clip), volume);
}

void Audio::StopMusic() { State().mixer->StopMusic(); }
bool Audio::muted() { return State().mixer->muted(); }
void Audio::setMuted(bool muted) { State().mixer->SetMuted(muted); }
bool Audio::paused() { return State().mixer->paused(); }

void Audio::setPaused(bool paused) {
  AudioState& s = State();
  s.mixer->SetPaused(paused);
  if (s.output) s.output->SetPaused(paused);
}

const std::vector<std::string>& Audio::Played() { return State().played; }
const std::shared_ptr<Mixer>& Audio::mixer() { return State().mixer; }

void Audio::SetOutput(std::shared_ptr<AudioOutput> output) {
  AudioState& s = State();
  s.output = std::move(output);
  if (s.output) s.output->SetPaused(s.mixer->paused());
}

AudioOutput* Audio::output() { return State().output.get(); }

std::vector<float> Audio::Pull(int frames) {
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)));
  State().mixer->Mix(out.data(), frames);
  return out;
}

}  // namespace engine
