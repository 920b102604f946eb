// The game's executable: a window where a display exists, otherwise headless.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  AppOptions options;
  CLI::App cli{"Crowdguard: protect the VIP from the crowd"};
  AddAppOptions(cli, options);
  CLI11_PARSE(cli, argc, argv);

  engine::WorldOptions worldOptions;
  worldOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir);
  worldOptions.seed = options.seed;
  engine::World world(worldOptions);

  if (!options.headless) std::cout << "No renderer in this build: running headless.\n";
  engine::HeadlessDriver driver(world, options.dt);
  int frames = options.frames > 0 ? options.frames : 600;
  driver.Step(frames);
  std::cout << "Ran " << frames << " frames (" << engine::Time::time() << " s of game time).\n";
  return 0;
}
