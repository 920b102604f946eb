#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key { Unknown, A, D, S, W, Left, Right, Up, Down, Space, Return, Escape, Backspace, F1, Tab, Count };

// One input happening, from the window or injected by a test.
struct InputEvent {
  // FocusLost and FocusGained: the window went to the background (or was
  // minimised) and came back.
  enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text, FocusLost, FocusGained };
  Kind kind;
  int pointerId = 0;   // 0 is the mouse or the first finger
  Vector2 position{};  // screen pixels, origin bottom-left
  Key key = Key::Unknown;
  std::string text;
};

struct Pointer {
  int id = 0;
  Vector2 position{};
  Vector2 delta{};
  bool pressed = false;
  bool downThisFrame = false;
  bool upThisFrame = false;
};

// Input state of the current frame, built at the start of each frame from the
// events that arrived since the last one.
class Input {
 public:
  static const Pointer* GetPointer(int id);
  static const std::vector<Pointer>& Pointers();
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vector2 mousePosition();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static const std::string& inputString();  // text typed this frame
  static const std::vector<InputEvent>& FrameEvents();
};

// Screen size in pixels (the window's drawable size, or the headless size).
class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
