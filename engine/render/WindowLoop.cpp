#include "engine/render/WindowLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

int RunWindowLoop(World& world, Window& window, Renderer& renderer, const WindowLoopOptions& options) {
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int frame = 0;
  int lastFrame = options.frames;
  if (!options.screenshot.empty() && lastFrame <= 0) lastFrame = 30;
  while (window.PumpEvents(world)) {
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = options.fixedDt > 0 ? options.fixedDt : static_cast<float>((now - last) / ticksPerSecond);
    last = now;
    world.Tick(std::min(dt, 0.25f));
    ++frame;
    if (lastFrame > 0 && frame >= lastFrame) {
      if (options.screenshot.empty()) break;
      std::string error;
      if (!renderer.Capture().SavePng(options.screenshot, &error)) {
        Log::Error("screenshot: " + error);
        return 1;
      }
      Log::Info("screenshot of frame " + std::to_string(frame) + " written to " + options.screenshot.string());
      break;
    }
    window.Swap();
    if (int fps = Time::targetFrameRate(); fps > 0 && options.fixedDt <= 0) {
      double budget = 1.0 / fps;
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  return 0;
}

}  // namespace engine
