// Running animated values: what a frame costs with many of them, and proof that
// a running LerpCoroutine allocates nothing from one frame to the next.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Engine.h"
#include "support/AllocationCounter.h"
#include "toolkit/CoroutineTemplate.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

struct Host : Behaviour {};

// A world whose host runs `count` float lerps that last far longer than any measurement.
struct LerpScene {
  explicit LerpScene(int count) {
    host = GameObject::Create("host")->AddComponent<Host>();
    values.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      float* out = &values[static_cast<size_t>(i)];
      CoroutineTemplate::LerpCoroutine(host, 1e6f, 0, 1, [out](float v) { *out = v; });
    }
    world.Tick(kDt);  // past the starters' own allocations
  }
  World world;
  Host* host = nullptr;
  std::vector<float> values;
};

void BM_FrameWithRunningLerps(benchmark::State& state) {
  LerpScene scene(static_cast<int>(state.range(0)));
  uint64_t before = alloc_count::NewCalls();
  for (auto _ : state) scene.world.Tick(kDt);
  uint64_t during = alloc_count::NewCalls() - before;
  benchmark::DoNotOptimize(scene.values.data());
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(during) / static_cast<double>(state.iterations()));
  if (state.range(0) > 0)
    state.counters["per lerp"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRunningLerps)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same measurement for each typed form, with settings, a curve and ping-pong:
// the allocations of a frame with 10,000 lerps minus those of an empty frame.
template <class T>
void BM_TypedLerpAllocations(benchmark::State& state) {
  World world;
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  auto settings =
      std::make_shared<CoroutineTemplate::Settings>(false, 0, true, true, 0, CoroutineTemplate::EaseInOutCurve());
  T sink{};
  for (int i = 0; i < 10000; ++i)
    CoroutineTemplate::LerpCoroutine(
        host, 0.5f, T{}, T{}, [&sink](T v) { sink = v; }, {}, settings);
  world.Tick(kDt);
  uint64_t before = alloc_count::NewCalls();
  for (auto _ : state) world.Tick(kDt);  // passes end and restart: turns, onEnd, intervals
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(alloc_count::NewCalls() - before) /
                                                      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TypedLerpAllocations<float>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedLerpAllocations<Vector3>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedLerpAllocations<Color>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedLerpAllocations<Quaternion>)->Unit(benchmark::kMicrosecond);

}  // namespace

// Before the timings: a plain check that a frame of running lerps allocates
// nothing beyond what an empty frame does. Exits non-zero when it does.
int main(int argc, char** argv) {
  // Starting allocates (the routine, its wrapper, its default settings and curve): the counter does count.
  uint64_t startBefore = alloc_count::NewCalls();
  LerpScene started(10000);
  std::printf("allocations starting 10000 lerps: %llu\n",
              static_cast<unsigned long long>(alloc_count::NewCalls() - startBefore));
  auto framesAllocations = [](int lerps) {
    LerpScene scene(lerps);
    for (int i = 0; i < 10; ++i) scene.world.Tick(kDt);
    uint64_t before = alloc_count::NewCalls();
    for (int i = 0; i < 600; ++i) scene.world.Tick(kDt);
    return alloc_count::NewCalls() - before;
  };
  uint64_t empty = framesAllocations(0);
  uint64_t running = framesAllocations(10000);
  std::printf("allocations over 600 frames: empty world %llu, with 10000 running lerps %llu\n",
              static_cast<unsigned long long>(empty), static_cast<unsigned long long>(running));
  if (running > empty) {
    std::printf("FAIL: running lerps allocate\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
