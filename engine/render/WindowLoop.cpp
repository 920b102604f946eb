#include "engine/render/WindowLoop.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

struct LoopState {
  World& world;
  Window& window;
  Renderer& renderer;
  WindowLoopOptions options;
  double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  Uint64 frameStart = 0;
  int frame = 0;
  int lastFrame = 0;
  int result = 0;
};

// One frame: events, tick, then the screenshot or the swap. False once the loop is over.
bool StepFrame(LoopState& s) {
  if (!s.window.PumpEvents(s.world)) return false;
  s.frameStart = SDL_GetPerformanceCounter();
  float dt = s.options.fixedDt > 0 ? s.options.fixedDt : static_cast<float>((s.frameStart - s.last) / s.ticksPerSecond);
  s.last = s.frameStart;
  s.world.Tick(std::min(dt, 0.25f));
  ++s.frame;
  if (s.lastFrame > 0 && s.frame >= s.lastFrame) {
    if (s.options.screenshot.empty()) return false;
    std::string error;
    if (!s.renderer.Capture().SavePng(s.options.screenshot, &error)) {
      Log::Error("screenshot: " + error);
      s.result = 1;
      return false;
    }
    Log::Info("screenshot of frame " + std::to_string(s.frame) + " written to " + s.options.screenshot.string());
    return false;
  }
  s.window.Swap();
  return true;
}

}  // namespace

int RunWindowLoop(World& world, Window& window, Renderer& renderer, const WindowLoopOptions& options) {
  LoopState s{world, window, renderer, options};
  s.lastFrame = options.frames;
  if (!options.screenshot.empty() && s.lastFrame <= 0) s.lastFrame = 30;
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: one frame per animation frame, handing control back in between.
  // This call does not return, and this stack is reused: the loop's state lives with the page.
  emscripten_set_main_loop_arg(
      [](void* state) {
        auto& s = *static_cast<LoopState*>(state);
        if (!StepFrame(s)) emscripten_cancel_main_loop();
        // The page reads how far the game got (tests, the loading overlay).
        EM_ASM({ Module.engineFrames = $0; }, s.frame);
      },
      new LoopState(s), 0, 1);
#else
  while (StepFrame(s)) {
    if (int fps = Time::targetFrameRate(); fps > 0 && options.fixedDt <= 0) {
      double budget = 1.0 / fps;
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - s.frameStart) / s.ticksPerSecond;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
#endif
  return s.result;
}

}  // namespace engine
