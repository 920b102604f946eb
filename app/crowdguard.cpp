// The game's executable: a window where a display exists, otherwise headless.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/AppOptions.h"
#include "app/GameStartup.h"
#include "app/HeadlessReport.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowLoop.h"
#include "levels/QAConsole.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/core/Prefs.h"
#include "engine/device/Haptics.h"
#include "engine/device/WebHapticsBackend.h"
#endif

namespace fs = std::filesystem;

// In the browser the frame loop goes on after main has returned to the page, and main's stack
// is reused: what the loop uses lives as long as the page.
#ifdef __EMSCRIPTEN__
#define CROWDGUARD_LIVES_WITH_PAGE static
#else
#define CROWDGUARD_LIVES_WITH_PAGE
#endif

namespace {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
#endif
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

int main(int argc, char** argv) {
  AppOptions options;
  CLI::App cli{"Crowdguard: protect the VIP from the crowd"};
  AddAppOptions(cli, options);
  CLI11_PARSE(cli, argc, argv);

  engine::WorldOptions worldOptions;
  worldOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir);
#ifdef __EMSCRIPTEN__
  // The page mounts the player's IndexedDB here and copies it back after each save.
  worldOptions.dataDir = "/data";
  engine::Prefs::SetAfterDurableWrite([] { EM_ASM(Module['persistData']()); });
#endif
  worldOptions.seed = options.seed;
  worldOptions.screenWidth = options.width;
  worldOptions.screenHeight = options.height;
  CROWDGUARD_LIVES_WITH_PAGE engine::World world(worldOptions);
  engine::Scene* main = StartGame(world, ContentDir(options));
  if (!main) {
    std::cerr << "The game's main scene could not be loaded (see the errors above).\n";
    return 1;
  }
  bool showQaConsole = options.qaConsole;
#ifndef NDEBUG
  showQaConsole = true;  // development builds always offer it
#endif
#ifdef __EMSCRIPTEN__
  engine::Haptics::SetBackend(std::make_shared<engine::WebHapticsBackend>());
#endif
  if (showQaConsole)
    for (engine::GameObject* root : main->GetRootGameObjects())
      for (QAConsole* qa : root->GetComponentsInChildren<QAConsole>(true)) qa->gameObject().SetActive(true);

  bool screenshot = !options.screenshot.empty();
  if (options.tapAt >= 0) ScheduleTouch(world, options.tapAt);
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
  CROWDGUARD_LIVES_WITH_PAGE auto window = engine::Window::Create(windowOptions, &error);
  if (!window) {
    std::cerr << "Cannot open a window: " << error << "\n";
    if (screenshot) return 1;
    std::cout << "Running headless instead.\n";
    return RunHeadless(world, options);
  }
  std::cout << "Window " << window->drawableWidth() << "x" << window->drawableHeight() << ", " << window->description()
            << "\n";
  CROWDGUARD_LIVES_WITH_PAGE engine::Renderer renderer(world, *window);
  engine::WindowLoopOptions loop;
  loop.frames = options.frames;
  loop.screenshot = options.screenshot;
  if (screenshot) loop.fixedDt = options.dt;  // the same picture every time
#ifdef __EMSCRIPTEN__
  // Tests fix the frame time from the page's address; players run in real time.
  if (cli.count("--dt") > 0) loop.fixedDt = options.dt;
  ReportGameEvents(world);  // the page's console tells what happens, as a headless run does
#endif
  return engine::RunWindowLoop(world, *window, renderer, loop);
}
