// Cost of the game's sound: making every clip at start-up, and one pull of the
// audio device (1024 samples) with the music and a burst of effects playing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "game/GameSounds.h"

using namespace engine;

namespace {

void BM_MakeClips(benchmark::State& state) {
  for (auto _ : state) {
    GameSounds::Clips clips = GameSounds::MakeClips(Audio::kSampleRate);
    benchmark::DoNotOptimize(clips.music->samples().data());
  }
}
BENCHMARK(BM_MakeClips)->Unit(benchmark::kMillisecond);

void BM_MixOneDeviceBuffer(benchmark::State& state) {
  GameSounds::Clips clips = GameSounds::MakeClips(Audio::kSampleRate);
  Mixer mixer(Audio::kSampleRate);
  mixer.PlayMusic(clips.music, 0.2f);
  std::vector<float> buffer(1024);
  int effects = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    while (mixer.PlayingEffects() < effects) mixer.Play(clips.win, 0.5f);  // the longest effect
    state.ResumeTiming();
    mixer.Mix(buffer.data(), static_cast<int>(buffer.size()));
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_MixOneDeviceBuffer)->Arg(0)->Arg(4)->Arg(Mixer::kMaxVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
