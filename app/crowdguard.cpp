// The game's executable: a window where a display exists, otherwise headless.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/AppOptions.h"
#include "app/GameStartup.h"
#include "app/HeadlessReport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/device/Gyro.h"
#include "engine/device/Haptics.h"
#include "engine/device/SdlGyroSource.h"
#include "engine/device/SdlHapticsBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowLoop.h"
#include "levels/QAConsole.h"

namespace fs = std::filesystem;

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

// The game's content folder: --content, else $CROWDGUARD_CONTENT_DIR, else ./content,
// else the source tree's content (where the build came from).
fs::path ContentDir(const AppOptions& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  if (const char* env = std::getenv("CROWDGUARD_CONTENT_DIR"); env && *env) return env;
  if (fs::exists("content/build.json")) return "content";
  return CROWDGUARD_SOURCE_CONTENT_DIR;
}

int RunHeadless(engine::World& world, const AppOptions& options) {
  ReportGameEvents(world);
  engine::HeadlessDriver driver(world, options.dt);
  int frames = options.frames > 0 ? options.frames : 600;
  // Like a player: touch the screen once the level is up, to start it.
  if (options.tapAt < 0) ScheduleTouch(world, 60);
  driver.Step(frames);
  std::cout << "Ran " << frames << " frames (" << engine::Time::time() << " s of game time).\n";
  return 0;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception that reaches main ends the game with its message.
int main(int argc, char** argv) {
  AppOptions options;
  CLI::App cli{"Crowdguard: protect the VIP from the crowd"};
  AddAppOptions(cli, options);
  CLI11_PARSE(cli, argc, argv);

  engine::WorldOptions worldOptions;
  worldOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir);
  worldOptions.seed = options.seed;
  worldOptions.screenWidth = options.width;
  worldOptions.screenHeight = options.height;
  engine::World world(worldOptions);
  engine::Scene* main = StartGame(world, ContentDir(options));
  if (!main) {
    std::cerr << "The game's main scene could not be loaded (see the errors above).\n";
    return 1;
  }
  bool showQaConsole = options.qaConsole;
#ifndef NDEBUG
  showQaConsole = true;  // development builds always offer it
#endif
  if (showQaConsole)
    for (engine::GameObject* root : main->GetRootGameObjects())
      for (QAConsole* qa : root->GetComponentsInChildren<QAConsole>(true)) qa->gameObject().SetActive(true);

  bool screenshot = !options.screenshot.empty();
  if (options.tapAt >= 0) ScheduleTouch(world, options.tapAt);
  if (options.winAt >= 0) ScheduleWin(world, options.winAt);
  for (const std::string& press : options.presses) {
    auto at = press.rfind('@');
    int frame = -1;
    if (at != std::string::npos) {
      try {
        frame = std::stoi(press.substr(at + 1));
      } catch (const std::exception&) {
      }
    }
    if (frame < 0) {
      std::cerr << "--press wants NAME@FRAME, not " << press << "\n";
      return 2;
    }
    SchedulePress(world, press.substr(0, at), frame);
  }
  if (screenshot && (options.headless || !HasDisplay())) {
    // A screenshot needs GL, not a display: SDL's offscreen driver draws through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  } else if (options.headless) {
    return RunHeadless(world, options);
  } else if (!HasDisplay()) {
    std::cout << "No display found (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER): running headless.\n";
    return RunHeadless(world, options);
  }

  engine::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.hidden = screenshot && !HasDisplay();
  windowOptions.vsync = !screenshot;
  std::string error;
  auto window = engine::Window::Create(windowOptions, &error);
  if (!window) {
    std::cerr << "Cannot open a window: " << error << "\n";
    if (screenshot) return 1;
    std::cout << "Running headless instead.\n";
    return RunHeadless(world, options);
  }
  std::cout << "Window " << window->drawableWidth() << "x" << window->drawableHeight() << ", " << window->description()
            << "\n";
  // A screenshot run stays quiet: SDL's dummy driver pulls the sound and plays nothing.
  if (screenshot) setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto audio = std::make_shared<engine::SdlAudioOutput>(engine::Audio::mixer());
  std::cout << "Sound: " << audio->description() << "\n";
  engine::Audio::SetOutput(audio);
  // A phone's gyro and vibrator; a desktop has neither, and then nothing turns or buzzes.
  engine::Gyro::SetSource(std::make_shared<engine::SdlGyroSource>());
  engine::Haptics::SetBackend(std::make_shared<engine::SdlHapticsBackend>());
  engine::Renderer renderer(world, *window);
  engine::WindowLoopOptions loop;
  loop.frames = options.frames;
  loop.screenshot = options.screenshot;
  if (screenshot) loop.fixedDt = options.dt;  // the same picture every time
  int result = engine::RunWindowLoop(world, *window, renderer, loop);
  // The devices close while SDL is still up.
  engine::Audio::SetOutput(nullptr);
  engine::Haptics::SetBackend(nullptr);
  engine::Gyro::SetSource(nullptr);
  return result;
}
