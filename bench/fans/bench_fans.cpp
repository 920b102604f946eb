// What a frame of the real game costs with a crowd of running fans, with a
// burst of punched ones (ragdolls flying, coins thrown and flying to the guard),
// and with limb drivers writing their two log lines per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "actors/FanController.h"
#include "actors/LimbsController.h"
#include "app/GameStartup.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "game/UpdateBehaviour.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60;
ContentErrors errors_;

// A copy of the game's content, with the crowd test level as its only level.
struct ContentCopy {
  fs::path dir;
  ~ContentCopy() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const fs::path& Content() {
  static const ContentCopy copy{[] {
    fs::path dir = fs::temp_directory_path() / ("crowdguard-bench-fans-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path source = fs::path(CROWDGUARD_SOURCE_TREE) / "content";
    fs::copy(source, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "scenes" / "test");
    fs::copy_file(fs::path(CROWDGUARD_SOURCE_TREE) / "tests/scenario/levels/CrowdLevel1.scene.json",
                  dir / "scenes/test/CrowdLevel1.scene.json");
    nlohmann::json build = nlohmann::json::parse(std::ifstream(source / "build.json"));
    build["scenes"] = nlohmann::json::array({"scenes/Main.scene.json", "scenes/test/CrowdLevel1.scene.json"});
    std::ofstream(dir / "build.json") << build.dump(2);
    // The one-body ragdoll the fans flew as before they had joints, to compare against.
    nlohmann::json single = {
        {"root",
         {{"id", "body"},
          {"name", "SingleBodyRagdoll"},
          {"components",
           {{{"type", "RagdollData"}, {"fields", {{"Head", {{"ref", "body"}}}, {"Torso", {{"ref", "body"}}}}}},
            {{"type", "Rigidbody"}, {"fields", {{"mass", 1}, {"drag", 0.2}}}},
            {{"type", "CapsuleCollider"}, {"fields", {{"center", {0, 0.4, 0}}, {"radius", 0.35}, {"height", 1.8}}}}}},
          {"children",
           {{{"name", "Body"},
             {"transform", {{"position", {0, -0.5, 0}}}},
             {"components",
              {{{"type", "MeshFilter"}, {"fields", {{"mesh", "character"}}}},
               {{"type", "MeshRenderer"}, {"fields", {{"material", {{"color", "#D9534F"}}}}}}}}}}}}}};
    std::ofstream(dir / "templates/fans/SingleBodyRagdoll.template.json") << single.dump(1);
    return dir;
  }()};
  return copy.dir;
}

struct CrowdGame {
  World world;
  std::vector<FanController*> fans;

  explicit CrowdGame(int count) {
    if (!StartGame(world, Content())) return;
    for (int i = 0; i < 240 && !(LevelController::IsRunning()); ++i) world.Tick(kDt);
    TemplateRef fan = GameC::Instance->AllGameData->FanPref;
    for (int i = 0; i < count; ++i) {
      float x = static_cast<float>(i % 10) * 1.5f - 7;
      float z = 10 + static_cast<float>(i / 10) * 1.5f;
      if (GameObject* copy = Instantiate(fan)) {
        copy->transform().setPosition({x, 0.5f, z});
        fans.push_back(copy->GetComponent<FanController>());
      }
    }
    world.Tick(kDt);
  }
};

void BM_RunningFans(benchmark::State& state) {
  CrowdGame game(static_cast<int>(state.range(0)));
  if (game.fans.empty()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) game.world.Tick(kDt);
}
BENCHMARK(BM_RunningFans)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The frame of a 20-fan punch and the 45 frames after it.
void BM_PunchBurst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CrowdGame game(20);
    GameObject* hitter = GameObject::Create("Hitter");
    hitter->transform().setPosition({0, 0.5f, 8});
    state.ResumeTiming();
    for (FanController* fan : game.fans) {
      fan->SetIsUsedByPlayer(true);
      fan->OnPunch(&hitter->transform());
    }
    for (int frame = 0; frame < 46; ++frame) game.world.Tick(kDt);
  }
}
BENCHMARK(BM_PunchBurst)->Unit(benchmark::kMillisecond);

// 30 fans punched in one frame, then the 3 s that follow (180 frames): the mean
// and the worst frame, with the jointed ragdolls (1) or the old one-body ones (0).
void BM_RagdollBurst(benchmark::State& state) {
  const bool jointed = state.range(0) == 1;
  double punchFrame = 0, worst = 0, total = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CrowdGame game(30);
    const TemplateRef singleBody("templates/fans/SingleBodyRagdoll.template.json",
                                 World::Current().Service<ContentLibrary>().LoadTemplate(
                                     "templates/fans/SingleBodyRagdoll.template.json", errors_));
    if (!jointed)
      for (FanController* fan : game.fans) fan->RagdollVariant = &singleBody;
    GameObject* hitter = GameObject::Create("Hitter");
    hitter->transform().setPosition({0, 0.5f, 8});
    state.ResumeTiming();
    for (int frame = 0; frame < 181; ++frame) {
      auto start = std::chrono::steady_clock::now();
      if (frame == 0)
        for (FanController* fan : game.fans) {
          fan->SetIsUsedByPlayer(true);
          fan->OnPunch(&hitter->transform());
        }
      game.world.Tick(kDt);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (frame == 0)
        punchFrame = std::max(punchFrame, ms);
      else
        worst = std::max(worst, ms);
      if (std::getenv("BENCH_FRAMES")) std::fprintf(stdout, "frame %d %.3f\n", frame, ms);  // one line a frame, to plot
      total += ms;
      ++frames;
    }
  }
  state.counters["ms_per_frame"] = total / frames;
  state.counters["punch_frame_ms"] = punchFrame;
  state.counters["worst_after_ms"] = worst;
}
BENCHMARK(BM_RagdollBurst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Making one dressed, jointed ragdoll (what a punch adds, before its first physics step).
void BM_RagdollInstantiate(benchmark::State& state) {
  CrowdGame game(0);
  TemplateRef ragdoll = GameC::Instance->AllGameData->FanRagdollVariants[0];
  for (auto _ : state) {
    GameObject* copy = Instantiate(ragdoll);
    state.PauseTiming();
    Destroy(copy);
    game.world.Tick(kDt);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RagdollInstantiate)->Unit(benchmark::kMicrosecond);

// Limb drivers log two lines per limb per frame; with the log going to a file
// (as a player's or a CI run's stderr does), what does a frame of N of them cost?
void BM_LimbDriverLogging(benchmark::State& state) {
  std::FILE* saved = std::tmpfile();
  int savedFd = ::dup(::fileno(stderr));
  std::fflush(stderr);
  ::dup2(::fileno(saved), ::fileno(stderr));
  {
    World world;
    GameObject::Create("Dispatcher")->AddComponent<UpdateBehaviour>();
    for (int i = 0; i < state.range(0); ++i) {
      GameObject* animated = GameObject::Create("Arm");
      animated->transform().setLocalRotation(math::Euler(10, 20, 30));
      GameObject* limb = GameObject::Create("Limb");
      limb->transform().setPosition({static_cast<float>(i), 2, 0});
      limb->AddComponent<SphereCollider>()->setRadius(0.1f);
      limb->AddComponent<Rigidbody>()->setUseGravity(false);
      auto* driver = limb->AddComponent<LimbsController>();
      driver->cj = limb->AddComponent<ConfigurableJoint>();
      driver->targetLimb = &animated->transform();
    }
    world.Tick(kDt);
    for (auto _ : state) world.Tick(kDt);
  }
  std::fflush(stderr);
  ::dup2(savedFd, ::fileno(stderr));
  ::close(savedFd);
  state.counters["log_bytes_per_frame"] =
      static_cast<double>(std::ftell(saved)) / static_cast<double>(state.iterations() + 1);
  std::fclose(saved);
}
BENCHMARK(BM_LimbDriverLogging)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
