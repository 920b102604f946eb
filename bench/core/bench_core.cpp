// Cost of the frame loop itself: idle behaviours, running routines, callback raises.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Idle : public Behaviour {
 public:
  void Update() override {}
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  World world;
  int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("idle")->AddComponent<Idle>();
  world.Tick(1.0f / 60);
  for (auto _ : state) world.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine Forever() {
  for (;;) co_await NextFrame{};
}

void BM_FrameWithRunningRoutines(benchmark::State& state) {
  World world;
  int n = static_cast<int>(state.range(0));
  auto* host = GameObject::Create("host")->AddComponent<Idle>();
  for (int i = 0; i < n; ++i) host->StartCoroutine(Forever());
  world.Tick(1.0f / 60);
  for (auto _ : state) world.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithRunningRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Listener : public Behaviour {
 public:
  int calls = 0;
  void OnSignal(int v) { calls += v; }
};

void BM_CallbackListRaise(benchmark::State& state) {
  World world;
  int n = static_cast<int>(state.range(0));
  CallbackList<int> list;
  std::vector<Listener*> listeners;
  for (int i = 0; i < n; ++i) {
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    list.Subscribe(l, &Listener::OnSignal);
  }
  for (auto _ : state) list.Raise(1);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CallbackListRaise)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kNanosecond);

// Unloading a level: every object and behaviour of a scene goes in one frame.
void BM_UnloadSceneOf2000Objects(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    state.PauseTiming();
    Scene& level = world.CreateScene("level");
    for (int i = 0; i < 2000; ++i) GameObject::Create("o", &level)->AddComponent<Idle>();
    state.ResumeTiming();
    world.UnloadScene(level);
    world.Tick(1.0f / 60);
  }
}
BENCHMARK(BM_UnloadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

// What a frame pays when the game saves: a save record of about 1 KB set and handed to
// the preferences store, on a real data directory (the temp folder). The disk write itself
// is the writer thread's and is waited for outside the timing.
void BM_DurableSaveOnTheFrame(benchmark::State& state) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-prefs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    Prefs prefs(dir / "prefs.json");
    std::string record(1000, 'x');
    int n = 0;
    for (auto _ : state) {
      record[static_cast<size_t>(n++ % 1000)] = 'y';
      auto start = std::chrono::steady_clock::now();
      prefs.SetString("Data", record);
      prefs.Save();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      prefs.Flush();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableSaveOnTheFrame)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
