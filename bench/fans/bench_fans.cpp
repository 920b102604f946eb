// What a frame of the real game costs with a crowd of running fans, and with a
// burst of punched ones (ragdolls flying, coins thrown and flying to the guard).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "actors/FanController.h"
#include "app/GameStartup.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/scene/Instantiate.h"
#include "game/GameC.h"
#include "game/LevelController.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60;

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
    return dir;
  }()};
  return copy.dir;
}

struct CrowdGame {
  World world;
  std::vector<FanController*> fans;

  explicit CrowdGame(int count) {
    if (!StartGame(world, Content())) return;
    for (int i = 0; i < 240 && !(LevelController::Instance && LevelController::Instance->HasStarted()); ++i)
      world.Tick(kDt);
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

}  // namespace

BENCHMARK_MAIN();
