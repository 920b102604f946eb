#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// The tints of a selectable's states, multiplied into its target graphic.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // unscaled seconds
};

// Base of the elements a player presses: buttons and input fields. It does
// not react while `interactable` is off or a canvas group above is not
// interactable, but its graphic still takes the pointer.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the same object
  ColorBlock colors;

  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  Graphic* TargetGraphic() const;
  // Takes keyboard focus.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect() override {}
  void OnDeselect() override {}

  void Start() override;
  void Update() override;
  void OnDisable() override;

 protected:
  Selectable() = default;  // only buttons and fields are made

 private:
  Color StateTint() const;
  void UpdateTint(bool instant);
  bool pressed_ = false;
  Color fadeFrom_{1, 1, 1, 1};
  Color fadeTo_{1, 1, 1, 1};
  float fadeElapsed_ = 0;
};

}  // namespace engine
