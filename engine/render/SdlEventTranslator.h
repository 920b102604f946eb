#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Input.h"

union SDL_Event;

namespace engine {

// Turns SDL events into engine input: the mouse is pointer 0, each finger
// takes the lowest free pointer id, positions are drawable pixels with the
// origin at the bottom-left. Synthesised duplicates (touch-from-mouse and
// mouse-from-touch) are dropped, so each press arrives once.
class SdlEventTranslator {
 public:
  // Window size in points and drawable size in pixels (they differ on high-DPI screens).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // Appends the events that `event` stands for; returns false for events it does not handle.
  bool Translate(const SDL_Event& event, std::vector<InputEvent>& out);

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromNormalized(float x, float y) const;
  int PointerFor(int64_t finger, bool create);
  struct Finger {
    int64_t id;
    int pointer;
  };
  std::vector<Finger> fingers_;
  int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
};

// The engine key for an SDL keycode; Key::Unknown for keys the game does not use.
Key KeyFromSdl(int32_t keycode);

}  // namespace engine
