#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/SdlEventTranslator.h"

struct SDL_Window;

namespace engine {

class World;

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Crowdguard";
  bool resizable = true;
  bool hidden = false;  // for tests and screenshots: a context without showing anything
  bool vsync = true;
};

// The SDL window and its OpenGL context (GL 3.3 core, or GLES 3.0 where that
// is all there is). With SDL_VIDEODRIVER=offscreen it needs no display.
class Window {
 public:
  // Null with `error` set when no window or GL context can be had.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Moves pending SDL events into the world's input queue and keeps the
  // world's screen size in step with the drawable; false once the window was closed.
  bool PumpEvents(World& world);
  void Swap();
  void SetVsync(bool on);
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  bool gles() const { return gles_; }
  const std::string& description() const { return description_; }

 private:
  Window() = default;
  void RefreshSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  std::string description_;
  SdlEventTranslator translator_;
  std::vector<InputEvent> events_;
};

}  // namespace engine
