/*
 * Combines the canvas groups on an object and its ancestors into one effective state.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Evaluate(const GameObject& object) {
  State state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().Components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->enabled() || group->IsDestroyPending()) continue;
      // Alphas multiply, so 0.5 inside 0.5 gives 0.25, while a single false flag settles the other
      // two.
      state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      // Takes effect after this object's remaining groups have been counted.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
