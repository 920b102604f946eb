// Content loading costs: a 2,000-object scene read from JSON, and a
// 50-object template instantiated 1,000 times.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "../../tests/content/ContentTestTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/HierarchyReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

using namespace engine;

namespace {

// One object of a typical authored kind: a transform, a Probe with a few
// values and references to its neighbours, and a Lifecycle.
Json MakeObject(int i, int count) {
  Json fields = {{"count", i},
                 {"speed", 1.5},
                 {"label", fmt::format("object {}", i)},
                 {"v3", {i, 0, 2 * i}},
                 {"turn", {0, i % 360, 0}},
                 {"target", {{"ref", fmt::format("o{}", (i + 1) % count)}}},
                 {"partner", {{"ref", fmt::format("p{}", (i + 7) % count)}}},
                 {"weights", {0.5, 1, 2}}};
  return {{"id", fmt::format("o{}", i)},
          {"name", fmt::format("Object {}", i)},
          {"transform", {{"position", {i % 50, 0, i / 50}}, {"rotation", {0, 90, 0}}}},
          {"components",
           {{{"type", "Probe"}, {"id", fmt::format("p{}", i)}, {"fields", fields}}, {{"type", "Lifecycle"}}}}};
}

// 2,000 objects: 40 roots of 49 children each (plus the roots).
std::string MakeScene() {
  const int count = 2000, perRoot = 50;
  Json roots = Json::array();
  for (int r = 0; r < count / perRoot; ++r) {
    Json root = MakeObject(r * perRoot, count);
    Json children = Json::array();
    for (int c = 1; c < perRoot; ++c) children.push_back(MakeObject(r * perRoot + c, count));
    root["children"] = std::move(children);
    roots.push_back(std::move(root));
  }
  return Json{{"objects", roots}}.dump();
}

// 50 objects, 7 deep at most, every reference inside the template.
Json MakeTemplate() {
  const int count = 50;
  std::vector<Json> objects;
  objects.reserve(count);
  for (int i = 0; i < count; ++i) objects.push_back(MakeObject(i, count));
  // A tree: object i's parent is (i - 1) / 2.
  for (int i = count - 1; i > 0; --i)
    objects[static_cast<size_t>((i - 1) / 2)]["children"].push_back(objects[static_cast<size_t>(i)]);
  return Json{{"root", objects[0]}};
}

struct BenchWorld {
  World world;
  ContentLibrary& library = world.Service<ContentLibrary>();
  BenchWorld() {
    Log::SetStderrLevel(LogLevel::Error);
    library.SetRegistry(content_test::Registry());
  }
};

void BM_LoadScene2000Objects(benchmark::State& state) {
  BenchWorld w;
  const std::string text = MakeScene();
  for (auto _ : state) {
    Scene& scene = w.world.CreateScene("bench");
    HierarchyLoad load = w.library.LoadSceneText(text, "bench.scene.json", scene);
    if (!load.ok) state.SkipWithError(load.errors.front().ToString().c_str());
    state.PauseTiming();
    w.world.UnloadScene(scene);
    w.world.Tick(1.0f / 60);
    content_test::Lifecycle::Calls().clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = 2000;
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

void BM_Instantiate50ObjectTemplate1000Times(benchmark::State& state) {
  BenchWorld w;
  ContentErrors errors;
  HierarchyReader reader(w.library, "bench.template.json", errors, w.world.activeScene());
  GameObject* prototype = reader.ReadTemplate(MakeTemplate(), w.library.PrototypeHolder());
  if (!prototype) {
    state.SkipWithError(errors.front().ToString().c_str());
    return;
  }
  std::vector<GameObject*> copies;
  copies.reserve(1000);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) copies.push_back(Instantiate(prototype, Vector3(i, 0, 0), math::Identity()));
    state.PauseTiming();
    for (GameObject* copy : copies) Destroy(copy);
    copies.clear();
    content_test::Lifecycle::Calls().clear();
    w.world.Tick(1.0f / 60);
    state.ResumeTiming();
  }
  state.counters["objects"] = 50000;
}
// Few iterations: destroying 50,000 objects between them costs seconds (untimed).
BENCHMARK(BM_Instantiate50ObjectTemplate1000Times)->Unit(benchmark::kMillisecond)->Iterations(3);

// A level of N siblings: plain objects side by side, as a generated crowd or a long
// street of props is; all under one parent (second argument 1) or all roots of the
// scene (0). Its load and its unload must both grow linearly with N.
void BM_LoadAndUnloadSceneSiblings(benchmark::State& state) {
  BenchWorld w;
  const int count = static_cast<int>(state.range(0));
  Json siblings = Json::array();
  for (int i = 0; i < count; ++i)
    siblings.push_back({{"name", fmt::format("Sibling {}", i)}, {"transform", {{"position", {i % 100, 0, i / 100}}}}});
  const std::string text = state.range(1)
                               ? Json{{"objects", {{{"name", "Street"}, {"children", std::move(siblings)}}}}}.dump()
                               : Json{{"objects", std::move(siblings)}}.dump();
  for (auto _ : state) {
    Scene& scene = w.world.CreateScene("bench");
    HierarchyLoad load = w.library.LoadSceneText(text, "bench.scene.json", scene);
    if (!load.ok) state.SkipWithError(load.errors.front().ToString().c_str());
    w.world.UnloadScene(scene);
    w.world.Tick(1.0f / 60);
  }
  state.counters["objects"] = count;
}
BENCHMARK(BM_LoadAndUnloadSceneSiblings)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({{100'000, 200'000, 1'000'000}, {0, 1}})
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
