/*
 * Turns SDL mouse, touch, key and text events into InputEvents, with positions in drawable pixels
 * measured from the bottom-left. Translate does the dispatch and appends to the caller's list;
 * mouse points go through FromWindow and touches through FromNormalized, both scaled by the sizes
 * last given to SetSizes. The list of fingers now down persists between calls, so events have to
 * arrive in order.
 */
#include "engine/render/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// Keycodes follow the keyboard layout, so W means the key that types w, wherever it sits.
Key KeyFromSdl(int32_t keycode) {
  switch (keycode) {
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_s: return Key::S;
    case SDLK_w: return Key::W;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F1: return Key::F1;
    case SDLK_TAB: return Key::Tab;
    default: return Key::Unknown;
  }
}

// Sizes are kept at 1 or more, because FromWindow divides by the window size and a minimised
// window may report 0.
void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

// With an 800x600 window on a 1600x1200 drawable, (100, 50) becomes (200, 1100).
Vector2 SdlEventTranslator::FromWindow(float x, float y) const {
  float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

// SDL gives touches as fractions from the top-left: (0.25, 0.1) on 1600x1200 becomes (400, 1080).
Vector2 SdlEventTranslator::FromNormalized(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1 - y) * static_cast<float>(drawableHeight_)};
}

// Returns the finger's id, or -1 if it is unknown and create is false. With 0, 1 and 2 down,
// lifting 1 makes the next finger 1.
int SdlEventTranslator::PointerFor(int64_t finger, bool create) {
  for (const Finger& f : fingers_)
    if (f.id == finger) return f.pointer;
  if (!create) return -1;
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.pointer == id; })) ++id;
  fingers_.push_back({finger, id});
  return id;
}

// True also covers events dropped on purpose; false is left for event types not listed here.
bool SdlEventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
                     0,
                     FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                     Key::Unknown,
                     {}});
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      out.push_back({K::PointerMove,
                     0,
                     FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                     Key::Unknown,
                     {}});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      bool down = e.type == SDL_FINGERDOWN;
      // Only a press may register a finger; a move or lift of an unknown one yields -1.
      int pointer = PointerFor(static_cast<int64_t>(e.tfinger.fingerId), down);
      if (pointer < 0) return true;  // a finger we never saw go down
      K kind = down ? K::PointerDown : e.type == SDL_FINGERUP ? K::PointerUp : K::PointerMove;
      out.push_back({kind, pointer, FromNormalized(e.tfinger.x, e.tfinger.y), Key::Unknown, {}});
      // Removed only after the PointerUp is queued, so that event still carries the id, which then
      // becomes free.
      if (e.type == SDL_FINGERUP)
        std::erase_if(fingers_, [&](const Finger& f) { return f.id == static_cast<int64_t>(e.tfinger.fingerId); });
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key gives one KeyDown.
      if (e.key.repeat) return true;
      Key key = KeyFromSdl(e.key.keysym.sym);
      if (key == Key::Unknown) return true;
      out.push_back({e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, 0, {}, key, {}});
      return true;
    }
    // Text comes apart from key events: typing w can give both a KeyDown and a Text, while a
    // letter missing from KeyFromSdl gives only Text.
    case SDL_TEXTINPUT: out.push_back({K::Text, 0, {}, Key::Unknown, e.text.text}); return true;
    default: return false;
  }
}

}  // namespace engine
