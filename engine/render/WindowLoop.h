#pragma once
#include <filesystem>

namespace engine {

class Renderer;
class Window;
class World;

struct WindowLoopOptions {
  int frames = 0;                    // stop after this many frames; 0: until the window closes
  float fixedDt = 0;                 // seconds per frame; 0: real time
  std::filesystem::path screenshot;  // written from the last frame, then the loop ends
};

// Runs a world in a window: events, one frame, swap; capped to
// Time::targetFrameRate() when that is set. Returns 0, or 1 when the
// screenshot could not be written.
int RunWindowLoop(World& world, Window& window, Renderer& renderer, const WindowLoopOptions& options);

}  // namespace engine
