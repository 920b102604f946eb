#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

// An on-screen stick. Its object is the area that takes the presses (give it
// a raycast-target graphic, transparent if need be). A floating stick shows
// its background where the player presses and the handle follows the drag:
// deflection = offset from the background's centre / its radius (half its
// size), clamped to length 1. Released, it reads 0 and hides again.
//
// On a desktop the W, A, S, D and arrow keys deflect it while no pointer
// holds it (diagonals have length 1 too).
//
// Pointer events go to every handler on the object that takes them, so a
// touch surface that must see the same presses (the game's input surface)
// sits on the same object.
class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };

  Ref<RectTransform> background;
  Ref<RectTransform> handle;  // a child of the background, anchored at its centre
  float handleRange = 1;      // how far the handle travels, in background radii
  float deadZone = 0;         // shorter deflections read as 0
  AxisOptions axisOptions = AxisOptions::Both;
  bool floating = true;
  bool keyboardInput = true;
  float defaultRadius = 100;  // reference units, used when there is no background

  // In [-1, 1]; 0 at rest.
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  Vector2 Direction() const;
  bool IsHeld() const { return pointerId_ >= 0; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void Start() override;
  void OnDisable() override;

 private:
  void Follow(Vector2 screen);
  void Release();
  Vector2 Shape(Vector2 v) const;  // axis options, dead zone, unit length
  Vector2 input_{0, 0};
  Vector2 pressPosition_{0, 0};
  int pointerId_ = -1;
};

}  // namespace engine
