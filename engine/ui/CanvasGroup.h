#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// Settings shared by an element and everything below it. Groups multiply down
// the hierarchy until one that ignores its parents.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;    // false: buttons and fields below do not react
  bool blocksRaycasts = true;  // false: the pointer passes through everything below
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined effect of the enabled groups on the object and its ancestors.
  static State Evaluate(const GameObject& object);
};

}  // namespace engine
