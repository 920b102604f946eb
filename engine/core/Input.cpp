/*
 * Answers per-frame questions about pointers, mouse buttons, keys, typed text and screen size by
 * reading the current World. Nothing is stored here, so each answer depends on which World is
 * current at the call. The mouse calls are a view of the pointer list, with pointer 0 standing for
 * the left button and the cursor.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

const Pointer* Input::GetPointer(int id) {
  for (const Pointer& p : World::Current().pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

const std::vector<Pointer>& Input::Pointers() { return World::Current().pointers_; }

bool Input::GetMouseButtonDown(int button) {
  // Any button but 0 looks up id -1 and so reads false unless a pointer carries that id.
  const Pointer* p = GetPointer(button == 0 ? 0 : -1);
  return p && p->downThisFrame;
}
bool Input::GetMouseButton(int button) {
  const Pointer* p = GetPointer(button == 0 ? 0 : -1);
  return p && p->pressed;
}
bool Input::GetMouseButtonUp(int button) {
  const Pointer* p = GetPointer(button == 0 ? 0 : -1);
  return p && p->upThisFrame;
}
Vector2 Input::mousePosition() {
  const Pointer* p = GetPointer(0);
  return p ? p->position : Vector2{};
}

// Keeps the index inside the key arrays: a negative value reads Unknown's slot, and Count (15)
// reads slot 14, Tab's.
static int KeyIndex(Key key) { return std::clamp(static_cast<int>(key), 0, static_cast<int>(Key::Count) - 1); }
bool Input::GetKey(Key key) { return World::Current().keys_[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return World::Current().keysDown_[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return World::Current().keysUp_[KeyIndex(key)]; }
const std::string& Input::inputString() { return World::Current().frameText_; }
const std::vector<InputEvent>& Input::FrameEvents() { return World::Current().frameInput_; }

int Screen::width() { return World::Current().options_.screenWidth; }
int Screen::height() { return World::Current().options_.screenHeight; }

}  // namespace engine
