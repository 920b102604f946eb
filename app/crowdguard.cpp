// The game's executable: a window where a display exists, otherwise headless.
#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/GameStartup.h"
#include "app/HeadlessReport.h"
#include "app/PlaySession.h"
#include "app/RunRecording.h"
#include "app/StateHash.h"
#include "app/TemporaryDataDir.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/device/Gyro.h"
#include "engine/device/Haptics.h"
#include "engine/device/SdlGyroSource.h"
#include "engine/device/SdlHapticsBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowLoop.h"
#include "levels/QAConsole.h"
#include "save/SaveLoadSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/core/Prefs.h"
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

PlaySettings SettingsFor(const AppOptions& options, const RunRecording* replay, RunRecording* record) {
  PlaySettings s;
  s.content = ContentDir(options);
  s.dt = options.dt;
  s.width = options.width;
  s.height = options.height;
  s.startLevel = replay ? replay->startLevel : options.play.level - 1;
  s.autoplay = options.play.autoplay && !replay;
  s.replay = replay;
  s.record = record;
  s.levelsToPlay = options.play.levels;
  s.tellStory = true;
  if (!replay) {
    // Like a player: touch the screen once the level is up, to start it (the bot touches by itself).
    s.tapAt = options.tapAt >= 0 ? options.tapAt : (s.autoplay ? -1 : 60);
    int defaultFrames = s.autoplay || s.levelsToPlay > 0 ? 0 : 600;
    s.maxFrames = static_cast<uint64_t>(options.frames > 0 ? options.frames : defaultFrames);
    if (s.maxFrames == 0 && s.levelsToPlay == 0) s.levelsToPlay = 1;
  }
  return s;
}

int RunHeadless(const AppOptions& options, const fs::path& dataDir, const RunRecording* replay) {
  RunRecording record;
  bool recording = !options.play.record.empty();
  PlaySettings settings = SettingsFor(options, replay, recording ? &record : nullptr);
  PlayResult result = PlayInNewWorld(settings, options.seed, dataDir);
  if (!result.started) {
    std::cerr << "The game's main scene could not be loaded (see the errors above).\n";
    return 1;
  }
  for (const LevelOutcome& o : result.levels)
    std::cout << fmt::format("Level {}: {} with the VIP at {} of {} health after {:.1f} s.\n", o.level + 1,
                             o.won ? "won" : "lost", o.hp, o.maxHp, o.seconds);
  std::cout << fmt::format("Ran {} frames ({:.2f} s of game time at {:.4f} s a frame).\n", result.frames,
                           result.frames * settings.dt, settings.dt);
  std::cout << "Final state hash: " << HashText(result.hash) << "\n";
  if (recording) {
    std::string error;
    if (!record.Save(options.play.record, &error)) {
      std::cerr << error << "\n";
      return 1;
    }
    std::cout << "Recorded " << record.inputs.size() << " input frames to " << options.play.record << ".\n";
  }
  if (replay) {
    bool same = result.hash == replay->finalHash && result.divergedAt == 0;
    if (result.divergedAt) std::cout << "The stick left the recording at frame " << result.divergedAt << ".\n";
    std::cout << (same ? "The replay ends as recorded.\n"
                       : "The replay does NOT end as recorded (recorded hash " + HashText(replay->finalHash) + ").\n");
    return same ? 0 : 3;
  }
  return 0;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception that reaches main ends the game with its message.
int main(int argc, char** argv) {
  AppOptions options;
  CLI::App cli{"Crowdguard: protect the VIP from the crowd"};
  AddAppOptions(cli, options);
  AddPlayOptions(cli, options.play);
  CLI11_PARSE(cli, argc, argv);

  std::optional<RunRecording> replay;
  if (!options.play.replay.empty()) {
    std::string error;
    replay = RunRecording::Load(options.play.replay, &error);
    if (!replay) {
      std::cerr << "Cannot replay " << error << "\n";
      return 2;
    }
    options.seed = replay->seed;
    options.dt = replay->dt;
    options.width = replay->width;
    options.height = replay->height;
  }
  bool screenshot = !options.screenshot.empty();
  bool headless = options.headless || replay || (!screenshot && !HasDisplay());
  if (headless && !options.headless && !replay)
    std::cout << "No display found (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER): running headless.\n";
  // Demo, test and screenshot runs never touch a player's save unless told where to save.
  std::optional<TemporaryDataDir> scratch;
  fs::path dataDir = options.dataDir;
  if (dataDir.empty() && (headless || screenshot)) dataDir = scratch.emplace().path();
  if (dataDir.empty()) dataDir = DefaultDataDir();
  if (headless) return RunHeadless(options, dataDir, replay ? &*replay : nullptr);

  engine::WorldOptions worldOptions;
  worldOptions.dataDir = dataDir;
#ifdef __EMSCRIPTEN__
  // The page mounts the player's IndexedDB here and copies it back after each save.
  worldOptions.dataDir = "/data";
  engine::Prefs::SetAfterDurableWrite([] { EM_ASM(Module['persistData']()); });
#endif
  worldOptions.seed = options.seed;
  worldOptions.screenWidth = options.width;
  worldOptions.screenHeight = options.height;
  CROWDGUARD_LIVES_WITH_PAGE auto world = std::make_unique<engine::World>(worldOptions);
  engine::Scene* main = StartGame(*world, ContentDir(options));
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
  if (options.play.level > 0) SLS::Data().Game.Level.SetValue(options.play.level - 1);
  int startLevel = SLS::Data().Game.Level.Value();
  if (options.play.autoplay) AutoPlayer::Create(*world);
  if (options.tapAt >= 0) ScheduleTouch(*world, options.tapAt);
  if (options.winAt >= 0) ScheduleWin(*world, options.winAt);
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
    SchedulePress(*world, press.substr(0, at), frame);
  }
  if (screenshot && !HasDisplay()) {
    // A screenshot needs GL, not a display: SDL's offscreen driver draws through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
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
    world.reset();
    return RunHeadless(options, dataDir, nullptr);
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
#ifdef __EMSCRIPTEN__
  engine::Haptics::SetBackend(std::make_shared<engine::WebHapticsBackend>());
#else
  engine::Haptics::SetBackend(std::make_shared<engine::SdlHapticsBackend>());
#endif
  CROWDGUARD_LIVES_WITH_PAGE engine::Renderer renderer(*world, *window);
  engine::WindowLoopOptions loop;
  loop.frames = options.frames;
  loop.screenshot = options.screenshot;
  RunRecording record;
  std::optional<RunRecorder> recorder;
  if (!options.play.record.empty()) recorder.emplace(*world, record);
  // The same picture every time; a recorded run steps by --dt so that it can be played back.
  if (screenshot || recorder) loop.fixedDt = options.dt;
#ifdef __EMSCRIPTEN__
  // Tests fix the frame time from the page's address; players run in real time.
  if (cli.count("--dt") > 0) loop.fixedDt = options.dt;
  ReportGameEvents(*world);  // the page's console tells what happens, as a headless run does
#endif
  int rc = engine::RunWindowLoop(*world, *window, renderer, loop);
  if (recorder) {
    recorder.reset();
    record.seed = options.seed;
    record.dt = options.dt;
    record.width = options.width;
    record.height = options.height;
    record.startLevel = startLevel;
    record.finalHash = StateHash(*world);
    std::cout << "Final state hash: " << HashText(record.finalHash) << "\n";
    if (!record.Save(options.play.record, &error)) std::cerr << error << "\n";
  }
  // The devices close while SDL is still up.
  engine::Audio::SetOutput(nullptr);
  engine::Haptics::SetBackend(nullptr);
  engine::Gyro::SetSource(nullptr);
  return rc;
}
