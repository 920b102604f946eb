#pragma once
#include "engine/core/Behaviour.h"

namespace Quillon::UI {

// An on-screen hint with an animation of its own; hidden until it plays.
class TutorialItem : public engine::Behaviour {
 public:
  // Shows the item; each kind of item also starts its animation, which runs
  // on the item and so stops when the item is hidden.
  virtual void Play();

 protected:
  TutorialItem() = default;
};

}  // namespace Quillon::UI
