/*
 * Plays sound for the current world by passing calls on to a mixer kept in that world's service.
 * One-shot effects go to the mixer first and are counted only once it accepts them. Pausing
 * reaches both the mixer and the attached output, while muting is the mixer's alone.
 */
#include "engine/audio/Audio.h"
#include <algorithm>
#include <map>

#include "engine/audio/Mixer.h"
#include "engine/core/BlockPool.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct AudioState : WorldService {
  explicit AudioState(World&) : mixer(std::make_shared<Mixer>(Audio::kSampleRate)) {
    recent.reserve(Audio::kRecentKept);  // its room taken once, not a block every few sounds
  }
  ~AudioState() override {
    output.reset();  // the device stops pulling before the mixer goes
  }
  std::shared_ptr<Mixer> mixer;
  std::shared_ptr<AudioOutput> output;
  std::vector<std::string> recent;
  uint64_t playedCount = 0;
  // One entry per clip name, made at its first play: from the block pool, not the system.
  std::map<std::string, uint64_t, std::less<>, PoolAllocator<std::pair<const std::string, uint64_t>>> playedByName;
};

AudioState& State() { return World::Current().Service<AudioState>(); }

}  // namespace

void Audio::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
  AudioState& s = State();
  // A muted mixer, a null clip or one without samples ends here, before anything is counted.
  if (!s.mixer->Play(clip, volume)) return;
  std::string_view name = clip ? std::string_view(clip->name()) : std::string_view();
  ++s.playedCount;
  // The transparent comparison looks the view up directly; a string is built only for a name's
  // first play.
  auto counted = s.playedByName.find(name);
  if (counted == s.playedByName.end()) counted = s.playedByName.emplace(std::string(name), 0).first;
  ++counted->second;
  if (s.recent.size() < kRecentKept) {
    s.recent.emplace_back(name);
  } else {
    // Full: the oldest entry's place, and its room, take the newest name.
    std::rotate(s.recent.begin(), s.recent.begin() + 1, s.recent.end());
    // If three were kept, a b c would rotate to b c a, and d would then overwrite a to give b c d.
    s.recent.back().assign(name);
  }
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
  // The mixer's own flag still matters with no output, since Pull reads from it directly.
  if (s.output) s.output->SetPaused(paused);
}

uint64_t Audio::PlayedCount() { return State().playedCount; }

uint64_t Audio::PlayedCount(std::string_view name) {
  const AudioState& s = State();
  auto counted = s.playedByName.find(name);
  // A name that was never played answers 0 and adds no entry.
  return counted == s.playedByName.end() ? 0 : counted->second;
}

const std::vector<std::string>& Audio::RecentlyPlayed() { return State().recent; }
const std::shared_ptr<Mixer>& Audio::mixer() { return State().mixer; }

void Audio::SetOutput(std::shared_ptr<AudioOutput> output) {
  AudioState& s = State();
  s.output = std::move(output);
  // An output attached during a pause must be told, because setPaused reaches only the output
  // present at the time.
  if (s.output) s.output->SetPaused(s.mixer->paused());
}

AudioOutput* Audio::output() { return State().output.get(); }

std::vector<float> Audio::Pull(int frames) {
  // A negative count gives an empty buffer. Pulling moves the same playback positions a device
  // would.
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)));
  State().mixer->Mix(out.data(), frames);
  return out;
}

}  // namespace engine
