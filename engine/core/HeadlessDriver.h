#pragma once
#include <string>

#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace engine {

// Drives a world frame by frame with a fixed dt and injected input: what tests,
// bots and benchmarks use, and the same loop a window drives with real time.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(World& world, float dt = 1.0f / 60.0f) : world_(world), dt_(dt) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.Tick(dt_);
  }
  // Steps until `done` holds or `maxFrames` have run; returns whether it held.
  template <class F>
  bool StepUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world_.Tick(dt_);
    }
    return done();
  }

  // Input given here arrives at the start of the next frame.
  void PointerDown(Vector2 position, int id = 0) { Send(InputEvent::Kind::PointerDown, position, id); }
  void PointerMove(Vector2 position, int id = 0) { Send(InputEvent::Kind::PointerMove, position, id); }
  void PointerUp(Vector2 position, int id = 0) { Send(InputEvent::Kind::PointerUp, position, id); }
  void KeyDown(Key key) { world_.QueueInput({InputEvent::Kind::KeyDown, 0, {}, key, {}}); }
  void KeyUp(Key key) { world_.QueueInput({InputEvent::Kind::KeyUp, 0, {}, key, {}}); }
  void Type(std::string text) { world_.QueueInput({InputEvent::Kind::Text, 0, {}, Key::Unknown, std::move(text)}); }
  // The window losing or regaining focus, as the next frame's input.
  void SetFocus(bool focused) {
    world_.QueueInput({focused ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost, 0, {}, Key::Unknown, {}});
  }
  // A press and release one frame apart.
  void Tap(Vector2 position, int id = 0) {
    PointerDown(position, id);
    Step();
    PointerUp(position, id);
  }

  float dt() const { return dt_; }
  void setDt(float dt) { dt_ = dt; }
  World& world() { return world_; }

 private:
  void Send(InputEvent::Kind kind, Vector2 position, int id) {
    world_.QueueInput({kind, id, position, Key::Unknown, {}});
  }
  World& world_;
  float dt_;
};

}  // namespace engine
