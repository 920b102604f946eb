/*
 * Opens an SDL window with a GL context and feeds its events to a world. Create tries context
 * kinds in order, keeps the first that works and makes it current, which the vsync and GL string
 * calls after it need. PumpEvents drains SDL's queue into events_, through FocusChange and
 * translator_, and passes the result on; Swap shows what was drawn. RefreshSize keeps the drawable
 * size and the translator in step, at creation and on resize events.
 */
#include "engine/render/Window.h"

#include <optional>

#include <SDL.h>
#include "engine/render/Gl.h"

#include "engine/core/World.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  // One press arrives once: the mouse is not turned into touches, nor touches into mouse clicks.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("SDL video: ") + SDL_GetError());

  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  struct Attempt {
    int profile, major, minor;
    bool gles;
  };
#ifdef __EMSCRIPTEN__
  // The browser offers WebGL 2, which is GLES 3.0.
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
#else
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
#endif
  std::string why;
  for (const Attempt& a : attempts) {
    // Attributes must be set before the window is created, since its pixel format may depend on
    // them. That is why a failed context also costs the window, and the next attempt makes a new
    // one. The reset keeps one attempt's settings out of the next.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
      why = SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = a.gles;
      break;
    }
    why = SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail("no OpenGL 3.3 or GLES 3 context (" + why + ")");
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->SetVsync(options.vsync);
  w->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" + SDL_GetCurrentVideoDriver() + ")";
  w->RefreshSize();
  SDL_StartTextInput();
  return w;
}

Window::~Window() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SetVsync(bool on) {
#ifdef __EMSCRIPTEN__
  (void)on;  // the browser paces frames itself, one per animation frame
#else
  // Adaptive vsync first; plain vsync where that is missing.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  // Reached with vsync on only when the adaptive request was refused; off is interval 0.
  SDL_GL_SetSwapInterval(on ? 1 : 0);
#endif
}

void Window::RefreshSize() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // Falls back to the window's own size when no drawable size is reported. The two differ on a
  // high-DPI display: a 540x960 window may have a 1080x1920 drawable.
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
    drawableWidth_ = ww;
    drawableHeight_ = wh;
  }
  translator_.SetSizes(ww, wh, drawableWidth_, drawableHeight_);
}

// Losing the window (another window on top, minimised, a phone's app sent to
// the background) and getting it back.
static std::optional<InputEvent::Kind> FocusChange(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND) return InputEvent::Kind::FocusLost;
  if (e.type == SDL_APP_DIDENTERFOREGROUND) return InputEvent::Kind::FocusGained;
  // The event is a union whose window member is valid only for this type, so the type is tested
  // before that member is read.
  if (e.type != SDL_WINDOWEVENT) return std::nullopt;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: return InputEvent::Kind::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return InputEvent::Kind::FocusGained;
    default: return std::nullopt;
  }
}

bool Window::PumpEvents(World& world) {
  bool open = true;
  SDL_Event e;
  events_.clear();
  while (SDL_PollEvent(&e)) {
    // The loop goes on after a quit, so events queued behind it still reach the world.
    if (e.type == SDL_QUIT) open = false;
    // Handled before Translate, so that the translator already holds the new sizes when it sees
    // this event and those after it.
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      RefreshSize();
    if (auto focus = FocusChange(e)) events_.push_back({*focus, 0, {}, Key::Unknown, {}});
    translator_.Translate(e, events_);
  }
  for (InputEvent& ev : events_) world.QueueInput(std::move(ev));
  world.SetScreenSize(drawableWidth_, drawableHeight_);
  return open;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
