#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Rope;

// Shows a rope: after each frame's physics it lays link object i (a cylinder
// 2 high along y, say) along element i of the rope, and hides the links of
// torn elements.
class RopeLinkView : public Behaviour {
 public:
  Ref<Rope> rope;
  std::vector<Ref<GameObject>> links;
  float thickness = 0.05f;  // the links' width
  float meshLength = 2;     // length of a link's mesh at scale 1

  void LateUpdate() override;
};

}  // namespace engine
